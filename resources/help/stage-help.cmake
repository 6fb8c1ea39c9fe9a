# Copies one help project (SOURCE) to its staging folder (STAGE), fills in the
# generated parts and converts the texts to Windows-1254. Run by
# resources/help/CMakeLists.txt before chmcmd:
#   cmake -DSOURCE=... -DSTAGE=... -DCAUSES=.../nedenler.txt -DSTYLE=.../style.css -P stage-help.cmake
#
# STYLE is the style sheet both help files share; it is staged as style.css.
#
# The sources are kept in UTF-8 with "charset=utf-8" in their heads; the
# compiled files carry Windows-1254 (the Turkish code page the project's
# language 0x41F stands for), which other CHM readers show right.
#
# Placeholders, replaced in the staged copy:
#   <!--NEDENLER-HHC-->  contents entries of the likely-causes pages (.hhc)
#   <!--NEDENLER-HHK-->  index entries, one keyword per column name (.hhk)
#   ;NEDENLER-FILES      the generated pages in the [FILES] list (.hhp)
#   <!--NEDENLER-LIST--> a list of links to them (any page)
# The likely-causes pages come from CAUSES ("COLUMN: text" lines, a column's
# lines joined with a space, "#" comments): one page per column,
# neden-<column in lower case>.html, with the column's name as its keyword.

cmake_minimum_required(VERSION 3.25)

foreach(var SOURCE STAGE CAUSES STYLE)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "stage-help.cmake: ${var} not given")
    endif()
endforeach()

find_program(ICONV iconv REQUIRED)

file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(GLOB entries RELATIVE ${SOURCE} ${SOURCE}/*)

# Titles of the generated pages, by column; a column without one keeps its name.
set(title_FERTILITY "Döllülük düşükse")
set(title_HATCH_OF_FERTILE "Döllü yumurtadan çıkış düşükse")
set(title_HATCHABILITY "Kuluçka randımanı düşükse")
set(title_EARLY_DEAD "Erken ölüm yüksekse")
set(title_MIDDLE_DEAD "Orta dönem ölümü yüksekse")
set(title_LATE_DEAD "Geç ölüm yüksekse")
set(title_PIPPED "Pip yapıp çıkamayan çoksa")
set(title_CONTAMINATED "Bulaşık yumurta çoksa")
set(title_CRACKED "Kırık yumurta çoksa")
set(title_CULLS "Ayıklanan civciv çoksa")

# Pages to read next, by column ("page|link text" items).
set(see_FERTILITY "hedefler.html|döllülük ve çıkış hedefleri" "ornekleme.html|tepsiden örnek alma")
set(see_HATCH_OF_FERTILE "olum-donemleri.html|embriyo ölüm dönemleri" "makineler.html|makine koşulları")
set(see_HATCHABILITY "hedefler.html|döllülük ve çıkış hedefleri" "olum-donemleri.html|embriyo ölüm dönemleri")
set(see_EARLY_DEAD "olum-donemleri.html#erken|erken ölüm" "bekletme.html|yumurtanın bekletilmesi")
set(see_MIDDLE_DEAD "olum-donemleri.html#orta|orta dönem ölümü" "makineler.html|makine koşulları")
set(see_LATE_DEAD "olum-donemleri.html#gec|geç ölüm" "makineler.html|makine koşulları" "ters-yumurta.html|ters konmuş yumurtalar")
set(see_PIPPED "olum-donemleri.html#pip|pip yapıp çıkamayanlar" "makineler.html|makine koşulları")
set(see_CONTAMINATED "bulasma.html|bulaşma" "bekletme.html|yumurtanın bekletilmesi")
set(see_CRACKED "kiriklar.html|kırık ve çatlak yumurtalar")
set(see_CULLS "makineler.html|makine koşulları" "bekletme.html|yumurtanın bekletilmesi")

# --- the causes, column by column in the file's order
set(columns)
set(have_placeholders FALSE)
foreach(entry IN LISTS entries)
    file(READ ${SOURCE}/${entry} text)
    if(text MATCHES "NEDENLER-")
        set(have_placeholders TRUE)
    endif()
endforeach()

set(generated)
if(have_placeholders)
    # Read by hand: ';' and brackets would split or glue the lines of a CMake list.
    file(READ ${CAUSES} raw)
    string(REPLACE ";" "@SEMI@" raw "${raw}")
    string(REPLACE "[" "@LB@" raw "${raw}")
    string(REPLACE "]" "@RB@" raw "${raw}")
    string(REPLACE "\r" "" raw "${raw}")
    string(REPLACE "\n" ";" lines "${raw}")
    foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*#" OR NOT line MATCHES "^([A-Z_]+):[ \t]*(.*)$")
            continue()
        endif()
        set(col ${CMAKE_MATCH_1})
        set(piece "${CMAKE_MATCH_2}")
        if(NOT col IN_LIST columns)
            list(APPEND columns ${col})
            set(text_${col} "${piece}")
        else()
            set(text_${col} "${text_${col}} ${piece}")
        endif()
    endforeach()
    if(NOT columns)
        message(FATAL_ERROR "stage-help.cmake: no causes in ${CAUSES}")
    endif()

    set(hhc_items)
    set(hhk_items)
    set(file_items)
    set(list_items)
    foreach(col IN LISTS columns)
        string(TOLOWER ${col} lower)
        string(REPLACE "_" "-" lower ${lower})
        set(page neden-${lower}.html)
        if(DEFINED title_${col})
            set(title "${title_${col}}")
        else()
            set(title "${col}")
        endif()
        set(body "${text_${col}}")
        string(REPLACE "@SEMI@" ";" body "${body}")
        string(REPLACE "@LB@" "[" body "${body}")
        string(REPLACE "@RB@" "]" body "${body}")
        string(REPLACE "&" "&amp;" body "${body}")
        string(REPLACE "<" "&lt;" body "${body}")
        string(REPLACE ">" "&gt;" body "${body}")
        set(links)
        if(DEFINED see_${col})
            set(see ${see_${col}})
        else()
            set(see "olum-donemleri.html|embriyo ölüm dönemleri")
        endif()
        foreach(item IN LISTS see)
            string(REPLACE "|" ";" parts "${item}")
            list(GET parts 0 href)
            list(GET parts 1 label)
            if(links)
                string(APPEND links ", ")
            endif()
            string(APPEND links "<a href=\"${href}\">${label}</a>")
        endforeach()
        file(WRITE ${STAGE}/${page}.utf8
"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">
<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">
<title>${title}</title><link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\"></head>
<body>
<h1>${title}</h1>
<p class=\"sutun\">Ölçü: <code>${col}</code></p>
<p>${body}</p>
<p>Brodex'in standartla karşılaştırması (<code>brodex compare</code>) bu ölçü standarttan kötü çıktığında
aynı metni gösterir. Ayrıntılar: ${links}.</p>
<p class=\"kaynak\">Kaynaklar: <a href=\"kaynaklar.html\">Kaynaklar</a> sayfasındaki yayınlar; metin
<code>analysis/nedenler.txt</code> dosyasından alınır.</p>
</body></html>
")
        list(APPEND generated ${page})
        string(APPEND hhc_items "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"${title}\"><param name=\"Local\" value=\"${page}\"></OBJECT>\n")
        string(APPEND hhk_items "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"${col}\"><param name=\"Local\" value=\"${page}\"></OBJECT>\n")
        string(APPEND hhk_items "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"${title}\"><param name=\"Local\" value=\"${page}\"></OBJECT>\n")
        string(APPEND file_items "${page}\n")
        string(APPEND list_items "<li><a href=\"${page}\">${title}</a> (${col})</li>\n")
    endforeach()
endif()

# --- copy, fill in, convert
function(convert from to)
    execute_process(COMMAND ${ICONV} -f UTF-8 -t WINDOWS-1254 ${from}
        OUTPUT_FILE ${to} RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "stage-help.cmake: ${from} has a character that Windows-1254 lacks: ${err}")
    endif()
endfunction()

foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${SOURCE}/${entry})
        file(COPY ${SOURCE}/${entry} DESTINATION ${STAGE})
    elseif(entry MATCHES "\\.(html|hhc|hhk|hhp)$")
        file(READ ${SOURCE}/${entry} text)
        string(REPLACE "<!--NEDENLER-HHC-->" "${hhc_items}" text "${text}")
        string(REPLACE "<!--NEDENLER-HHK-->" "${hhk_items}" text "${text}")
        string(REPLACE "<!--NEDENLER-LIST-->" "${list_items}" text "${text}")
        string(REPLACE ";NEDENLER-FILES\n" "${file_items}" text "${text}")
        string(REPLACE "charset=utf-8" "charset=windows-1254" text "${text}")
        file(WRITE ${STAGE}/${entry}.utf8 "${text}")
        convert(${STAGE}/${entry}.utf8 ${STAGE}/${entry})
        file(REMOVE ${STAGE}/${entry}.utf8)
    else()
        file(COPY ${SOURCE}/${entry} DESTINATION ${STAGE})
    endif()
endforeach()

file(COPY_FILE ${STYLE} ${STAGE}/style.css)

foreach(page IN LISTS generated)
    file(READ ${STAGE}/${page}.utf8 text)
    string(REPLACE "charset=utf-8" "charset=windows-1254" text "${text}")
    file(WRITE ${STAGE}/${page}.utf8 "${text}")
    convert(${STAGE}/${page}.utf8 ${STAGE}/${page})
    file(REMOVE ${STAGE}/${page}.utf8)
endforeach()
