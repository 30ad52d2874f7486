import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// A report panel: a bordered Panel holding a titled section whose children
// are stretched to its width.
Panel {
    id: root

    property string title
    property string subtitle
    property alias trailing: section.trailing
    default property alias body: section.children

    padding: 16
    implicitWidth: 280

    SectionBlock {
        id: section
        width: parent.width
        title: root.title
        subtitle: root.subtitle
    }
}
