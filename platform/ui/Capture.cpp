/*
 * Ends a mouse capture by releasing Qt's mouse grab when any widget holds one.
 */
#include "platform/ui/Capture.h"

#include <QWidget>

BOOL ReleaseCapture() {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    return TRUE;
}
