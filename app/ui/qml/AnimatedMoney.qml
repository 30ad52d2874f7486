import QtQuick
import Varnoq.Ui

// A money figure that counts to its new amount (whole minor units, halves
// away from zero) along ease-out cubic; with motion off it jumps.
Text {
    id: root

    property real amount: 0
    // Shown in place of the amount when not empty (a figure that cannot be read).
    property string placeholder: ""
    property int duration: Motion.reveal
    property real shown: amount
    property real _from: amount
    property real _to: amount
    property real _p: 1

    text: placeholder.length > 0 ? placeholder : Kit.money(shown)
    maximumLineCount: 1
    elide: Text.ElideRight
    font: Theme.moneyFont(Theme.MoneyLine)
    color: Theme.colors.onSurface

    Component.onCompleted: { _from = amount; _to = amount; shown = amount; }

    onAmountChanged: {
        count.stop();
        _from = shown;
        _to = amount;
        const ms = Motion.duration(duration);
        if (ms <= 0) {
            _p = 1;
            shown = amount;
            return;
        }
        _p = 0;
        count.duration = ms;
        count.start();
    }
    on_PChanged: shown = Motion.amountAt(_from, _to, Motion.ease("easeOutCubic", _p))

    NumberAnimation {
        id: count
        target: root
        property: "_p"
        from: 0
        to: 1
    }
}
