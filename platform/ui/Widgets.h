// The Qt widgets of the window classes (the window layer's own files only): each is a
// Hosted widget that adds the Windows behaviours of its class.
#pragma once

#include "platform/ui/WindowHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace ui::detail {

class WindowWidget : public Hosted<QWidget> {
public:
    WindowWidget() : Hosted<QWidget>(WindowKind::Window) {}
};

class DialogWidget : public Hosted<QDialog> {
public:
    explicit DialogWidget(QWidget* parent) : Hosted<QDialog>(WindowKind::Dialog, parent) {}
    // Ends the modal loop (or hides a modeless dialog) with a result.
    void Finish(int result);
    // The id Enter presses: the focused push button's, else the default push button's,
    // else IDOK.
    int DefaultCommandId() const;
    void reject() override;
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void SendCommand(int id);
};

class ButtonWidget : public Hosted<QPushButton> {
public:
    ButtonWidget();
    std::string Text() const override { return text().toStdString(); }
    void SetText(const std::string& t) override { setText(QString::fromStdString(t)); }
    void ApplyStyle(DWORD oldStyle) override;
};

class CheckBoxWidget : public Hosted<QCheckBox> {
public:
    CheckBoxWidget();
    std::string Text() const override { return text().toStdString(); }
    void SetText(const std::string& t) override { setText(QString::fromStdString(t)); }

protected:
    void nextCheckState() override;
};

// Radio buttons are not exclusive in Qt's way: an automatic one checks itself and
// unchecks the automatic radio buttons of its group (the controls from the last
// WS_GROUP one up to the next), and the program may leave all of them unchecked.
class RadioWidget : public Hosted<QRadioButton> {
public:
    RadioWidget();
    std::string Text() const override { return text().toStdString(); }
    void SetText(const std::string& t) override { setText(QString::fromStdString(t)); }

protected:
    void nextCheckState() override;
};

class GroupBoxWidget : public Hosted<QGroupBox> {
public:
    GroupBoxWidget();
    std::string Text() const override { return title().toStdString(); }
    void SetText(const std::string& t) override { setTitle(QString::fromStdString(t)); }
};

// Statics: text (with "&" processing unless SS_NOPREFIX), etched lines, icons.
class StaticWidget : public Hosted<QLabel> {
public:
    StaticWidget();
    std::string Text() const override { return text_; }
    void SetText(const std::string& t) override;
    void ApplyStyle(DWORD oldStyle) override;

private:
    std::string text_;
};

class EditWidget : public Hosted<QLineEdit> {
public:
    EditWidget();
    std::string Text() const override { return text().toStdString(); }
    // A programmatic change shows the text from its start, the caret at 0, and reports
    // EN_CHANGE too, as the user's do.
    void SetText(const std::string& t) override;
    void ApplyStyle(DWORD oldStyle) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Selection changes are reported (CBN_SELCHANGE, CBN_SELENDOK) for the user's choices
// only; a list starts, and stays after its items change, without a selection until one
// is made.
class ComboWidget : public Hosted<QComboBox> {
public:
    ComboWidget();
    std::string Text() const override { return currentText().toStdString(); }
    void SetText(const std::string& t) override;
};

class ProgressWidget : public Hosted<QProgressBar> {
public:
    ProgressWidget();
};

// The header and tooltip windows (HeaderCtrl.cpp, ToolTipCtrl.cpp).
WindowHost* NewHeaderWidget();
WindowHost* NewToolTipWidget();
// Shows the tip of a tooltip tool over `point` of the window; false when none has one.
bool ShowToolTipFor(WindowHost* host, QPoint point);

// "&&" becomes "&" and a single "&" (the mnemonic mark) goes.
std::string StripMnemonics(const std::string& text);

}  // namespace ui::detail
