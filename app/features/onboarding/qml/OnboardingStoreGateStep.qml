import QtQuick
import Varnoq.Ui

// The store step: the account's own stores as cards (the selected one
// marked), or the staff-only text without any store.
Column {
    id: root

    property var page
    property var t

    spacing: 16

    OnboardingStepHeading {
        width: parent.width
        icon: "storefront"
        title: root.t.onboardingStoresTitle
        text: root.page.staffOnly ? root.t.onboardingStaffOnlyBody : root.t.onboardingStoresBody
    }
    Column {
        width: parent.width
        spacing: 10
        Repeater {
            model: root.page.joinableStores
            Rectangle {
                id: card
                required property var modelData
                objectName: "storeCard-" + modelData.id
                width: parent.width
                height: Math.max(64, texts.implicitHeight + 24)
                radius: 16
                color: modelData.selected ? Theme.alpha(Theme.colors.primary, 0.06) : Theme.colors.surface
                border.width: 1
                border.color: modelData.selected ? Theme.colors.primary : Theme.colors.outlineVariant
                opacity: root.page.busy ? 0.6 : 1
                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData.name
                Accessible.checked: modelData.selected

                VarnoqIcon {
                    id: lead
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "cloud-check"
                    size: 24
                    color: Theme.colors.primary
                }
                Column {
                    id: texts
                    anchors.left: lead.right
                    anchors.leftMargin: 14
                    anchors.right: mark.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        width: parent.width
                        text: card.modelData.name
                        font: Theme.font(Theme.TitleSmall, { weight: 600 })
                        color: Theme.colors.onSurface
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        text: card.modelData.subtitle
                        font: Theme.bodySmall
                        color: Theme.colors.onSurfaceVariant
                        elide: Text.ElideRight
                    }
                }
                VarnoqIcon {
                    id: mark
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    icon: card.modelData.selected ? "check-circle" : "circle"
                    size: 22
                    color: card.modelData.selected ? Theme.colors.primary : Theme.colors.onSurfaceVariant
                }
                TapHandler {
                    enabled: !root.page.busy
                    onTapped: root.page.selectStore(card.modelData.id)
                }
            }
        }
    }
}
