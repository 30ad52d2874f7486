import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// A small spinner in the primary colour.
BusyIndicator {
    width: 32
    height: 32
    running: visible
}
