#!/usr/bin/env bash
# Renders the splash picture splash.png from splash.svg (its one source; needs rsvg-convert).
set -euo pipefail
cd "$(dirname "$0")"
rsvg-convert -w 400 -h 332 splash.svg -o splash.png
