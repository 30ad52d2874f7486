import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The scanner route: a black full-window page whose code field holds the
// focus, so that a keyboard-wedge scanner types straight into it. It answers
// through `closed(result)`: the code (single-code mode), the list of codes
// (session mode) or null.
FocusScope {
    id: root

    property QtObject controller
    signal closed(var result)

    focus: true
    Keys.onEscapePressed: root.controller.close()
    Keys.onBackPressed: root.controller.close()

    Connections {
        target: root.controller
        function onFinished(result) { root.closed(result); }
    }

    Component.onCompleted: codeField.forceActiveFocus()
    // The opener's page for an unknown code (the product wizard) may have
    // taken the keys; the field holds them again once it is done, empty when
    // the code was listed, else with the code selected for the next one.
    readonly property bool addingUnknown: root.controller ? root.controller.addingUnknown : false
    onAddingUnknownChanged: {
        if (addingUnknown)
            return;
        if (root.controller.unknownStrip)
            codeField.selectAll();
        else
            codeField.clear();
        codeField.forceActiveFocus();
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }
    // Nothing under the page takes pointers while it is up.
    MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; hoverEnabled: true; onWheel: wheel => wheel.accepted = true }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            Layout.leftMargin: 4
            Layout.rightMargin: 16
            spacing: 4
            IconButton {
                objectName: "scanClose"
                iconName: "x"
                iconColor: "white"
                tooltip: root.controller ? root.controller.text.close : ""
                onClicked: root.controller.close()
            }
            Text {
                Layout.fillWidth: true
                text: root.controller ? root.controller.title : ""
                color: "white"
                font: Theme.font(Theme.TitleLarge, { weight: 600 })
                elide: Text.ElideRight
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            ScanNoCamera {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                title: root.controller ? root.controller.text.noCamera : ""
                hint: root.controller ? root.controller.text.noCameraHint : ""
            }
            ScanBanner {
                objectName: "scanBanner"
                anchors.top: parent.top
                anchors.topMargin: 12
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width - 32, 520)
                flash: root.controller ? root.controller.flash : undefined
                seq: root.controller ? root.controller.flashSeq : 0
            }
        }

        Rectangle {
            objectName: "captureBar"
            Layout.fillWidth: true
            Layout.preferredHeight: capture.implicitHeight + 32
            color: Theme.colors.surface

            ColumnLayout {
                id: capture
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12

                Rectangle {
                    objectName: "unknownStrip"
                    visible: root.controller && root.controller.unknownStrip
                    Layout.fillWidth: true
                    Layout.preferredHeight: stripRow.implicitHeight + 16
                    radius: 12
                    color: Theme.colors.errorContainer
                    RowLayout {
                        id: stripRow
                        anchors.fill: parent
                        anchors.margins: 8
                        anchors.leftMargin: 12
                        spacing: 8
                        Text {
                            Layout.fillWidth: true
                            text: root.controller ? root.controller.unknownText : ""
                            color: Theme.colors.onErrorContainer
                            font: Theme.bodyMedium
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        FilledButton {
                            objectName: "addUnknown"
                            fillColor: Theme.colors.error
                            labelColor: Theme.colors.onError
                            enabled: root.controller && !root.controller.addingUnknown
                            text: root.controller && root.controller.addingUnknown ? root.controller.text.working
                                                                                   : (root.controller ? root.controller.text.addProduct : "")
                            onClicked: root.controller.addUnknown()
                        }
                    }
                }

                ScanSessionPanel {
                    objectName: "sessionPanel"
                    visible: root.controller && root.controller.sessionMode
                    Layout.fillWidth: true
                    controller: root.controller
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    AppTextField {
                        id: codeField
                        objectName: "codeField"
                        Layout.fillWidth: true
                        label: root.controller ? root.controller.text.codeLabel : ""
                        inputMethodHints: Qt.ImhNoPredictiveText
                        leftPadding: 44
                        VarnoqIcon {
                            anchors.left: parent.left
                            anchors.leftMargin: 14
                            anchors.verticalCenter: parent.verticalCenter
                            icon: "qr-code"
                            size: 20
                            color: Theme.colors.onSurfaceVariant
                        }
                        onAccepted: root.submit()
                    }
                    FilledButton {
                        objectName: "useCode"
                        text: root.controller ? root.controller.text.useCode : ""
                        onClicked: root.submit()
                    }
                }

                FilledButton {
                    objectName: "finishSession"
                    visible: root.controller && root.controller.sessionMode
                    Layout.fillWidth: true
                    Layout.preferredHeight: 48
                    iconName: "check"
                    text: root.controller ? root.controller.text.done : ""
                    onClicked: root.controller.finishSession()
                }
            }
        }
    }

    function submit() {
        if (!root.controller)
            return;
        if (root.controller.submitManual(codeField.text))
            codeField.clear();
        else
            codeField.selectAll();
        codeField.forceActiveFocus();
    }
}
