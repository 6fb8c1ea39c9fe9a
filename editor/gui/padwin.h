#pragma once
// PADWIN: an editor window, a multiple-document child of the shell. The top
// 25 pixels are its ruler strip; the text control TQRICHEDIT fills the rest.
// The caption is always CFNAME, the full path of the file shown or "Adsız"
// and a number. Commands of the editor menu reach a PADWIN by event name.

#include <QPointer>
#include <QString>
#include <QWidget>

class QMdiSubWindow;

namespace brodex::editor {

class ReportEditorMode;
class TQRICHEDIT;

class PADWIN : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRulerHeight = 25;
    static constexpr int kPageTwips = 14400;  // 10 inches
    static constexpr double kPageInches = kPageTwips / 1440.0;

    PADWIN(ReportEditorMode* mode, const QString& name, QWidget* parent = nullptr);

    QString CFNAME() const { return m_name; }
    void setCFNAME(const QString& name);
    bool LCHANGE() const { return m_changed; }
    void setLCHANGE(bool changed);
    // Page width in pixels, for the ruler and the line width of the text.
    int NWIDTH() const { return m_pageWidth; }
    TQRICHEDIT* ODCRICHEDIT() const { return m_edit; }
    QMdiSubWindow* subWindow() const;

    enum class LoadResult {
        Loaded,
        CutShort,  // an RTF file that ends too early: what could be read is shown
        NotRtf,    // a file named as RTF that is no RTF
        Failed,    // empty or unreadable
    };
    // Fills the control from CFNAME by its kind.
    LoadResult load();
    // The window is on screen and unchanged: from now on typing marks it changed.
    void opened();

    // Runs a command of the editor menus by event name (an alignment, or the
    // slot of that name); false when this window has no such command.
    bool runEvent(const QString& event);

    // Save question before closing; true when the window may close.
    bool QUERYCLOSE();

public slots:
    void RTFSAVE();
    bool RTFSAVEAS();
    void CLOSE();
    void CLOSEALL();
    void CUT();
    void COPY();
    void PASTE();
    void SELECTALL();
    void FILEPRINT();
    void SETFONT();
    void SETMARGINS();
    void RTFALIGN(int alignment);
    bool MENUCOMMAND(const QString& event);
    void EDITCHANGE();

protected:
    void paintEvent(QPaintEvent* event) override;    // EXPOSE
    void resizeEvent(QResizeEvent* event) override;  // RESIZE
    void focusInEvent(QFocusEvent* event) override;  // FOCUSCHANGE
    void closeEvent(QCloseEvent* event) override;

private:
    enum class SaveResult { Saved, Cancelled, Declined, Failed };

    void INITAPPEARANCE();
    bool save();
    SaveResult saveAs();
    bool writeTo(const QString& path, bool richText);
    QString plainText() const;
    int fileKindFilter() const;

    QPointer<ReportEditorMode> m_mode;
    TQRICHEDIT* m_edit;
    QString m_name;
    bool m_changed = false;
    bool m_tracking = false;
    int m_pageWidth = 0;
};

}  // namespace brodex::editor
