/*
 * Builds Qt widgets that stand in for Windows controls and dialogs, and turns their Qt signals and
 * key events into the notifications and commands the application expects. CreateWindowHost picks a
 * widget class from the upper-cased class name, and for buttons from the BS_ type bits as well. It
 * then sets parenting, focus, geometry, style, enabled state and text in that order, and attaches
 * a default CWnd wrapper. Each widget reports user actions through NotifyParent, and its
 * ApplyStyle maps the style bits onto Qt properties.
 */
#include "platform/ui/Widgets.h"

#include "platform/Ascii.h"
#include "platform/ui/Button.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/Static.h"
#include "platform/ui/ToolTipCtrl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QValidator>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ui::detail {

namespace {

Qt::FocusPolicy FocusPolicyFor(DWORD style) {
    return (style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
}

}  // namespace

// A single ampersand is dropped and a doubled one becomes one. For example, "&File && Edit&"
// becomes "File & Edit", and the trailing lone & is dropped.
std::string StripMnemonics(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

// ---- dialogs --------------------------------------------------------------------------

void DialogWidget::Finish(int result) {
    QDialog::done(result);
}

int DialogWidget::DefaultCommandId() const {
    // The focused push button (plain, default or owner-drawn) of this dialog wins. A focused check
    // box or radio button does not count.
    if (WindowHost* focus = FromWidget(QApplication::focusWidget()); focus && focus->Kind() == WindowKind::Button &&
                                                                         focus->Widget()->window() == this) {
        DWORD type = focus->windowStyle & BS_TYPEMASK;
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW) return focus->id;
    }
    // Otherwise the earliest-created BS_DEFPUSHBUTTON among the direct children wins; if there is
    // none, IDOK.
    std::vector<WindowHost*> buttons;
    for (QObject* child : children())
        if (WindowHost* h = child->isWidgetType() ? FromWidget(static_cast<QWidget*>(child)) : nullptr;
            h && h->Kind() == WindowKind::Button && (h->windowStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            buttons.push_back(h);
    if (!buttons.empty()) {
        auto first = std::min_element(buttons.begin(), buttons.end(),
                                      [](WindowHost* a, WindowHost* b) { return a->creationOrder < b->creationOrder; });
        return (*first)->id;
    }
    return IDOK;
}

void DialogWidget::SendCommand(int id) {
    HWND control = nullptr;
    // A disabled control with that id refuses the command with a beep. If no control has that id,
    // WM_COMMAND is still sent with a null control handle, so IDOK and IDCANCEL work in dialogs
    // without those buttons.
    if (Wnd())
        if (CWnd* item = Wnd()->GetDlgItem(id)) {
            if (!item->IsWindowEnabled()) {
                MessageBeep(0);
                return;
            }
            control = item->m_hWnd;
        }
    Send(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

void DialogWidget::reject() {
    // Before the wrapper exists or after destruction, Qt's own close path runs. Otherwise Escape
    // and the close box go to the application's IDCANCEL handler, which decides whether the dialog
    // ends.
    if (Destroyed() || !Wnd()) {
        QDialog::reject();
        return;
    }
    SendCommand(IDCANCEL);
}

void DialogWidget::accept() {
    if (Destroyed() || !Wnd()) {
        QDialog::accept();
        return;
    }
    SendCommand(IDOK);
}

void DialogWidget::keyPressEvent(QKeyEvent* e) {
    // Enter with no modifier becomes the default command. With Shift or Control held it falls
    // through to Qt.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        e->accept();
        SendCommand(DefaultCommandId());
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---- buttons ---------------------------------------------------------------------------

ButtonWidget::ButtonWidget() : Hosted<QPushButton>(WindowKind::Button) {
    // Qt's auto-default would let a focused button claim Enter; Enter is handled through
    // DefaultCommandId instead.
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] { NotifyParent(BN_CLICKED); });
}

void ButtonWidget::ApplyStyle(DWORD oldStyle) {
    WindowHost::ApplyStyle(oldStyle);
    // Only BS_DEFPUSHBUTTON is drawn as Qt's default button.
    setDefault((windowStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    update();
}

CheckBoxWidget::CheckBoxWidget() : Hosted<QCheckBox>(WindowKind::Button) {
    connect(this, &QAbstractButton::clicked, this, [this] { NotifyParent(BN_CLICKED); });
}

void CheckBoxWidget::nextCheckState() {
    DWORD type = windowStyle & BS_TYPEMASK;
    // Plain BS_CHECKBOX and BS_3STATE do not toggle on a click; the application sets their state
    // after BN_CLICKED.
    if (type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE) QCheckBox::nextCheckState();
}

RadioWidget::RadioWidget() : Hosted<QRadioButton>(WindowKind::Button) {
    // Qt's exclusivity would group every radio button of one parent, so grouping follows WS_GROUP
    // instead.
    setAutoExclusive(false);
    connect(this, &QAbstractButton::clicked, this, [this] { NotifyParent(BN_CLICKED); });
}

void RadioWidget::nextCheckState() {
    // Radio buttons that are not auto do not change when clicked.
    if ((windowStyle & BS_TYPEMASK) != BS_AUTORADIOBUTTON) return;
    setChecked(true);
    QWidget* parent = parentWidget();
    if (!parent) return;
    std::vector<WindowHost*> siblings;
    for (QObject* child : parent->children())
        if (WindowHost* h = child->isWidgetType() ? FromWidget(static_cast<QWidget*>(child)) : nullptr)
            siblings.push_back(h);
    // Siblings in creation order make up the group. The group runs from the nearest sibling at or
    // before this one that has WS_GROUP, up to the next later one that has it (exclusive). For
    // A(WS_GROUP) B C D(WS_GROUP), clicking C unchecks the auto radio buttons among A and B but
    // leaves D alone.
    std::sort(siblings.begin(), siblings.end(),
              [](WindowHost* a, WindowHost* b) { return a->creationOrder < b->creationOrder; });
    auto self = std::find(siblings.begin(), siblings.end(), static_cast<WindowHost*>(this));
    if (self == siblings.end()) return;
    auto first = self;
    while (first != siblings.begin() && !((*first)->windowStyle & WS_GROUP)) --first;
    auto last = self + 1;
    while (last != siblings.end() && !((*last)->windowStyle & WS_GROUP)) ++last;
    for (auto it = first; it != last; ++it)
        if (*it != this && (*it)->Kind() == WindowKind::Button && ((*it)->windowStyle & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            if (auto* radio = qobject_cast<QRadioButton*>((*it)->Widget())) radio->setChecked(false);
}

GroupBoxWidget::GroupBoxWidget() : Hosted<QGroupBox>(WindowKind::Button) {
    // A group box is drawn only: clicks go to what lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

// ---- statics -------------------------------------------------------------------------------

StaticWidget::StaticWidget() : Hosted<QLabel>(WindowKind::Static) {
    // Plain text, so markup in a caption shows as written.
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
}

void StaticWidget::SetText(const std::string& t) {
    text_ = t;
    // For SS_ICON the text names an icon. A malformed name or an icon that fails to load clears
    // the picture.
    if ((windowStyle & SS_TYPEMASK) == SS_ICON) {
        // "#id": the icon resource of that id.
        if (t.size() > 1 && t[0] == '#')
            if (HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(std::atoi(t.c_str() + 1)))) {
                QImage image = IconImage(icon);
                setPixmap(QPixmap::fromImage(image));
                return;
            }
        setPixmap(QPixmap());
        return;
    }
    // The raw text is kept in text_ so that a change of SS_NOPREFIX can render it again.
    setText(QString::fromStdString((windowStyle & SS_NOPREFIX) ? t : StripMnemonics(t)));
}

void StaticWidget::ApplyStyle(DWORD oldStyle) {
    WindowHost::ApplyStyle(oldStyle);
    DWORD type = windowStyle & SS_TYPEMASK;
    Qt::Alignment h = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    setAlignment(h | ((windowStyle & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
    // Only SS_LEFT, SS_CENTER and SS_RIGHT wrap words; other static types stay on one line.
    setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    if (type == SS_ETCHEDHORZ)
        setFrameStyle(QFrame::HLine | QFrame::Sunken);
    else if (type == SS_ETCHEDVERT)
        setFrameStyle(QFrame::VLine | QFrame::Sunken);
    else if (type == SS_ETCHEDFRAME)
        setFrameStyle(QFrame::Box | QFrame::Sunken);
    else
        setFrameStyle(QFrame::NoFrame);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // The stored text is rendered again only when SS_NOPREFIX changed.
    if (((windowStyle ^ oldStyle) & SS_NOPREFIX)) SetText(text_);
}

// ---- edits ---------------------------------------------------------------------------------

namespace {

// The code point that starts at `at`: a surrogate pair is one character.
char32_t CodePointAt(const QString& text, qsizetype at) {
    // A high surrogate at the end of the text, or one not followed by a low surrogate, is returned
    // as its own unit.
    if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[at], text[at + 1]);
    return text[at].unicode();
}

// A digits-only edit takes a digit typed, pasted or composed in any script (a Persian or an
// Arabic keyboard's, a Japanese input method's full-width ones, Adlam's beyond the first
// plane) as the ASCII digit of the same value: the text it holds is what a module or a number
// field reads. Nothing is refused here.
class AsciiDigits : public QValidator {
public:
    using QValidator::QValidator;
    // Rebuilds the text one code point at a time. A digit outside the first plane takes two units
    // but becomes one ASCII digit, so the caret moves back one for each such digit before it. For
    // example, with the caret at 4 after two such digits, the caret becomes 2.
    State validate(QString& input, int& caret) const override {
        QString taken;
        taken.reserve(input.size());
        int caretTaken = caret;
        for (qsizetype at = 0; at < input.size();) {
            const char32_t c = CodePointAt(input, at);
            const qsizetype units = QChar::requiresSurrogates(c) ? 2 : 1;
            if (const QChar digit = AsciiDigitOf(c); digit.isNull()) {
                taken += QStringView(input).mid(at, units);
            } else {
                taken += digit;
                if (at + units <= caret) caretTaken -= static_cast<int>(units - 1);
            }
            at += units;
        }
        input = taken;
        caret = caretTaken;
        // Always Acceptable: typed non-digits are refused earlier, in keyPressEvent.
        return Acceptable;
    }
};

}  // namespace

EditWidget::EditWidget() : Hosted<QLineEdit>(WindowKind::Edit) {
    // textEdited fires only for user edits. Text set by the program notifies through SetText.
    connect(this, &QLineEdit::textEdited, this, [this] { NotifyParent(EN_CHANGE); });
}

void EditWidget::SetText(const std::string& t) {
    setText(QString::fromStdString(t));
    // A text given to an edit shows from its start, the caret before its first character
    // (Qt's own setText leaves it at the end, scrolled there); handlers of the change may
    // move it on.
    setCursorPosition(0);
    // Unlike Qt's setText, text set by the program also sends EN_CHANGE.
    NotifyParent(EN_CHANGE);
}

void EditWidget::ApplyStyle(DWORD oldStyle) {
    WindowHost::ApplyStyle(oldStyle);
    setEchoMode((windowStyle & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
    setReadOnly(windowStyle & ES_READONLY);
    // The validator is created once when ES_NUMBER appears. When the style goes away it is
    // detached before being deleted.
    if ((windowStyle & ES_NUMBER) && validator() == nullptr) {
        setValidator(new AsciiDigits(this));
    } else if (!(windowStyle & ES_NUMBER) && validator() != nullptr) {
        const QValidator* digits = validator();
        setValidator(nullptr);
        delete digits;
    }
    // The low two bits hold the ES_ alignment.
    DWORD align = windowStyle & 3;
    setAlignment(align == ES_CENTER ? Qt::AlignHCenter : align == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft);
}

void EditWidget::keyPressEvent(QKeyEvent* e) {
    if (windowStyle & ES_NUMBER) {
        const QList<uint> typed = e->text().toUcs4();
        // Printable characters that are not digits in any script are refused with a beep. Control
        // characters such as backspace, and keys with Ctrl or Alt, still pass, so editing and
        // shortcuts keep working.
        bool refused = std::any_of(typed.begin(), typed.end(), [](char32_t c) {
            return c >= 0x20 && c != 0x7F && AsciiDigitOf(c).isNull();
        });
        if (refused && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            MessageBeep(0);
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

// ---- lists -------------------------------------------------------------------------------

ComboWidget::ComboWidget() : Hosted<QComboBox>(WindowKind::ComboBox) {
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        // The CBN_SELCHANGE handler may destroy the combo box, and the guard keeps CBN_SELENDOK
        // from reaching a deleted widget.
        QPointer<QWidget> guard(this);
        NotifyParent(CBN_SELCHANGE);
        if (guard && !Destroyed()) NotifyParent(CBN_SELENDOK);
    });
}

void ComboWidget::SetText(const std::string& t) {
    // A drop-down list with no edit field ignores the text.
    if (isEditable()) setEditText(QString::fromStdString(t));
}

ProgressWidget::ProgressWidget() : Hosted<QProgressBar>(WindowKind::Progress) {
    setTextVisible(false);
    // Starts empty, in a range of 0 to 100.
    setRange(0, 100);
    setValue(0);
    setFocusPolicy(Qt::NoFocus);
}

// ---- creation -------------------------------------------------------------------------------

namespace {

// Kinds without a dedicated wrapper, such as dialogs and plain windows, get a plain CWnd.
CWnd* DefaultWrapper(WindowHost* host) {
    switch (host->Kind()) {
        case WindowKind::Button: return new CButton;
        case WindowKind::Static: return new CStatic;
        case WindowKind::Edit: return new CEdit;
        case WindowKind::ComboBox: return new CComboBox;
        case WindowKind::Progress: return new CProgressCtrl;
        case WindowKind::Header: return new CHeaderCtrl;
        case WindowKind::ToolTip: return new CToolTipCtrl;
        default: return new CWnd;
    }
}

}  // namespace

WindowHost* CreateWindowHost(const std::string& className, const std::string& text, DWORD style, DWORD exStyle,
                             const QRect& rect, WindowHost* parent, int id) {
    // Class names compare without regard to case, so "Button" and "BUTTON" give the same widget.
    const std::string name = platform::ascii::Upper(className);
    QWidget* parentWidget = parent ? parent->Widget() : nullptr;
    // WS_CHILD without a parent makes a top-level window.
    const bool child = (style & WS_CHILD) && parentWidget;
    WindowHost* host = nullptr;
    QWidget* widget = nullptr;
    auto make = [&](auto* w) {
        widget = w;
        host = w;
    };
    if (name == "BUTTON") {
        DWORD type = style & BS_TYPEMASK;
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE)
            make(new CheckBoxWidget);
        else if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
            make(new RadioWidget);
        else if (type == BS_GROUPBOX)
            make(new GroupBoxWidget);
        else
            make(new ButtonWidget);
    } else if (name == "STATIC") {
        make(new StaticWidget);
    } else if (name == "EDIT") {
        make(new EditWidget);
    } else if (name == "COMBOBOX") {
        make(new ComboWidget);
    } else if (name == "MSCTLS_PROGRESS32") {
        make(new ProgressWidget);
    } else if (name == "SYSHEADER32") {
        host = NewHeaderWidget();
        widget = host->Widget();
    } else if (name == "TOOLTIPS_CLASS32") {
        host = NewToolTipWidget();
        widget = host->Widget();
    } else if (name == "#32770") {
        // A child dialog gets no Qt parent here, because setParent below embeds it. A top-level
        // dialog takes its parent at construction.
        make(new DialogWidget(child ? nullptr : parentWidget));
    } else {
        make(new WindowWidget);
    }
    host->className = className;
    host->windowExStyle = exStyle;
    host->id = id;
    if (child) {
        widget->setParent(parentWidget);
        // Statics, progress bars and group boxes keep their own no-focus policy. Other children
        // take focus by Tab only with WS_TABSTOP; without it, only by click.
        if (host->Kind() != WindowKind::Static && host->Kind() != WindowKind::Progress &&
            !(host->Kind() == WindowKind::Button && (style & BS_TYPEMASK) == BS_GROUPBOX))
            widget->setFocusPolicy(FocusPolicyFor(style));
        // Lowered so that controls created after the group box, inside it, are drawn above it.
        if (host->Kind() == WindowKind::Button && (style & BS_TYPEMASK) == BS_GROUPBOX) widget->lower();
        if (host->Kind() == WindowKind::ComboBox) {
            // The template's height is the dropped list's; the box itself is one line high.
            widget->setGeometry(rect.x(), rect.y(), rect.width(), widget->sizeHint().height());
        } else {
            widget->setGeometry(rect);
        }
    } else {
        // A top-level window with an owner becomes a separate Qt window tied to that owner.
        if (parentWidget && host->Kind() != WindowKind::Dialog) {
            widget->setParent(parentWidget, Qt::Window);
        }
        if (host->Kind() != WindowKind::Dialog) widget->setWindowFlags(widget->windowFlags() | Qt::Window);
        widget->resize(rect.size());
        widget->move(rect.topLeft());
    }
    // ApplyStyle gets the same style as the old one, so change checks such as the SS_NOPREFIX one
    // see no change, and SetText below does the first rendering.
    host->windowStyle = style;
    host->ApplyStyle(style);
    widget->setEnabled(!(style & WS_DISABLED));
    // The text is set after the style because statics and edits read windowStyle to render it.
    host->SetText(text);
    host->Attach(DefaultWrapper(host), true);
    // Children show only with WS_VISIBLE. Top-level windows are not shown here.
    if (child) {
        if (style & WS_VISIBLE)
            widget->setVisible(true);
        else
            widget->hide();
    }
    return host;
}

}  // namespace ui::detail
