import QtQuick
import Varnoq.Ui

// The shop step: the store's name (Enter creates the store) and the kind
// of business, chosen once.
Column {
    id: root

    property var page
    property var t

    spacing: 16

    OnboardingStepHeading {
        width: parent.width
        icon: "storefront"
        title: root.t.onboardingShopTitle
        text: root.t.onboardingShopBody
    }
    AppTextField {
        id: name
        objectName: "onboardingShopName"
        width: parent.width
        label: root.t.onboardingShopNameLabel
        text: root.page.shopName
        onTextEdited: root.page.shopName = text
        EnterKey.type: Qt.EnterKeyDone
        onAccepted: {
            if (!root.page.busy)
                root.page.finish();
        }
        Component.onCompleted: forceActiveFocus()
    }
    Column {
        width: parent.width
        spacing: 4
        topPadding: 4
        Text {
            width: parent.width
            text: root.t.onboardingModeQuestion
            font: Theme.font(Theme.TitleSmall, { weight: 600 })
            color: Theme.colors.onSurface
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            text: root.t.onboardingModeHint
            font: Theme.bodySmall
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
    }
    OnboardingModePicker {
        width: parent.width
        page: root.page
        t: root.t
    }
}
