import QtQuick
import Toravi

// One of the three password fields: reports its focus by name and carries its own eye.
AppTextField {
    id: field
    required property ChangePasswordController controller
    required property string fieldName
    property int eyeTone: EyeTone.Muted

    enabled: !controller.status.loading
    isError: controller.status.isError
    onTappedOutside: clearFocus()
    onEditingChanged: {
        if (editing)
            controller.focus = fieldName
        else if (controller.focus === fieldName)
            controller.focus = ""
    }
    suffixIcon: EyeButton {
        objectName: field.objectName.replace("Field", "EyeButton")
        hidden: field.obscureText
        tone: field.eyeTone
        onClicked: field.controller.toggleObscure(field.fieldName)
    }
}
