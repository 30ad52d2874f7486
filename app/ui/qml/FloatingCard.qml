import QtQuick
import Varnoq.Ui

// The floating card of full-page screens: a bezel of radius 34, no padding.
Bezel {
    radius: 34
    gap: 6
    padding: 0
}
