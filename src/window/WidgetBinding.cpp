/*
 * Ties the panel's model controls to the window's widgets, matched by object name. The constructor
 * binds each found widget: buttons listed in kButtons call their Studio handler through press,
 * other kinds report user edits through userChange, and the panel's observer calls refresh
 * whenever the model changes. refresh copies the model into the widget with its signals blocked,
 * so a refresh is not taken for a user edit; views added with addView follow the same control but
 * keep their own captions. Listeners are told before and after each user change or button press.
 */
#include "window/WidgetBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <algorithm>
#include <iterator>

#include "studio/Studio.h"
#include "window/MultiRowTabs.h"

namespace quill {
namespace {

using Handler = void (Studio::*)();
struct NamedHandler {
    ButtonName name;
    Handler handler;
};

// Buttons without an entry here get no click connection, and press ignores them.
constexpr NamedHandler kButtons[] = {
    {btnByParameters, &Studio::DrawOrStop},
    {btnClear, &Studio::btnClearClick},
    {buttonSaveImage, &Studio::buttonSaveImageClick},
    {btnSecretButton, &Studio::btnSecretButtonClick},
    {btnLoadPathFromFile, &Studio::btnLoadPathFromFileClick},
    {btnPathMakeHypotrochoid, &Studio::btnPathMakeHypotrochoidClick},
    {btnPathMakeCircle, &Studio::btnPathMakeCircleClick},
    {btnPathMakeLissajous, &Studio::btnPathMakeLissajousClick},
    {btnMakePathEpitrochoid, &Studio::btnMakePathEpitrochoidClick},
    {btnResetPath, &Studio::btnResetPathClick},
    {btnResetRotate, &Studio::btnResetRotateClick},
};

// A linear search by name; nullptr when the name has no entry.
template <std::size_t N>
Handler handlerFor(const NamedHandler (&table)[N], const std::string& name) {
    const auto* it = std::find_if(std::begin(table), std::end(table),
                                  [&](const NamedHandler& h) { return name == h.name.view(); });
    return it == std::end(table) ? nullptr : it->handler;
}

QString text(const std::string& s) {
    return QString::fromStdString(s);
}
QColor colour(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

void refreshBar(const TrackBar& bar, QWidget* w) {
    if (auto* s = qobject_cast<QSlider*>(w)) {
        s->setRange(bar.min(), bar.max());
        s->setValue(bar.position());
    }
}

// Whether a refresh gives the widget the control's caption: a view keeps its own words.
enum class Caption { Control, Own };

void refreshCheck(const Control& c, bool checked, QWidget* w, Caption caption) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (caption == Caption::Control) b->setText(text(c.caption()));
        b->setChecked(checked);
    }
}

// Rebuilding only when the items differ keeps the current index and edit text, which clear would
// reset.
void refreshItems(QComboBox* combo, const std::vector<std::string>& items) {
    bool same = combo->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < combo->count(); ++i)
        same = combo->itemText(i) == text(items[static_cast<std::size_t>(i)]);
    if (same) return;
    combo->clear();
    for (const std::string& item : items) combo->addItem(text(item));
}

void refreshList(const ListControl& list, QWidget* w) {
    if (auto* tabs = qobject_cast<MultiRowTabs*>(w)) {
        QStringList titles;
        for (const std::string& item : list.items()) titles << text(item);
        if (tabs->tabs() != titles) tabs->setTabs(titles);
        tabs->setCurrentIndex(list.itemIndex());
        return;
    }
    auto* combo = qobject_cast<QComboBox*>(w);
    if (!combo) return;
    refreshItems(combo, list.items());
    if (combo->currentIndex() != list.itemIndex()) combo->setCurrentIndex(list.itemIndex());
    // An editable combo shows the model's text as its edit text; a fixed one can show it only as
    // placeholder text, which Qt displays while no item is current.
    if (combo->isEditable()) {
        if (combo->currentText() != text(list.text())) combo->setEditText(text(list.text()));
    } else {
        // A list without a selection still shows its text, as the original lists did.
        combo->setPlaceholderText(text(list.text()));
    }
}

void refreshEdit(const EditField& edit, QWidget* w) {
    auto* e = qobject_cast<QLineEdit*>(w);
    // Leaving equal text alone matters while typing: each keystroke runs userChange and then
    // refresh, and setting the same text again would move the cursor.
    if (!e || e->text() == text(edit.text())) return;
    e->setText(text(edit.text()));
    // A text set by the program reads from its start (delta1's long default would
    // otherwise show only its last digits).
    if (!e->hasFocus()) e->setCursorPosition(0);
}

// The status bar leaves 6 pixels before its message and 12 after it.
constexpr int kStatusMargins = 18;

// A message too long for the line is cut in the middle, so that what happened (its start)
// and the file it names (its end) both show; the whole text is the line's tooltip.
void showStatus(QStatusBar* bar, const QString& whole) {
    // Example: a 300-pixel bar leaves 282 pixels for the message; the tooltip keeps the whole
    // text.
    const QString shown =
        bar->fontMetrics().elidedText(whole, Qt::ElideMiddle, bar->width() - kStatusMargins);
    if (bar->currentMessage() != shown) bar->showMessage(shown);
    if (bar->toolTip() != whole) bar->setToolTip(whole);
}

void refreshLabel(const Label& label, QWidget* w) {
    if (auto* bar = qobject_cast<QStatusBar*>(w)) {
        showStatus(bar, text(label.caption()));
        return;
    }
    if (auto* l = qobject_cast<QLabel*>(w); l && l->text() != text(label.caption()))
        l->setText(text(label.caption()));
    // The palette is left alone for a plain label that has never filled its background; a widget
    // still filling from an earlier background goes on, so that its auto-fill is turned off again.
    if (!label.hasBackground() && !label.hasTextColor() && !w->autoFillBackground()) return;
    QPalette pal = w->palette();
    if (label.hasBackground()) pal.setColor(QPalette::Window, colour(label.background()));
    if (label.hasTextColor()) pal.setColor(QPalette::WindowText, colour(label.textColor()));
    w->setPalette(pal);
    w->setAutoFillBackground(label.hasBackground());
}

void refreshProgress(const ProgressBar& bar, QWidget* w) {
    if (auto* p = qobject_cast<QProgressBar*>(w)) {
        // A range of 0..0 would make the bar a busy indicator.
        p->setRange(0, std::max(1, bar.max()));
        p->setValue(bar.position());
    }
}

// Caption::Own is passed for views, whose buttons and check boxes keep their own text.
void refreshKind(Control& c, QWidget* w, Caption caption) {
    switch (c.kind()) {
        case ControlKind::TrackBar:
            refreshBar(static_cast<TrackBar&>(c), w);
            break;
        case ControlKind::CheckBox:
            refreshCheck(c, static_cast<CheckBox&>(c).checked(), w, caption);
            break;
        case ControlKind::RadioButton:
            refreshCheck(c, static_cast<RadioButton&>(c).checked(), w, caption);
            break;
        case ControlKind::List:
            refreshList(static_cast<ListControl&>(c), w);
            break;
        case ControlKind::Edit:
            refreshEdit(static_cast<EditField&>(c), w);
            break;
        // Panels are refreshed as labels: caption, colours, or status text.
        case ControlKind::Label:
        case ControlKind::Panel:
            refreshLabel(static_cast<Label&>(c), w);
            break;
        case ControlKind::Button:
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && caption == Caption::Control)
                b->setText(text(c.caption()));
            break;
        case ControlKind::ProgressBar:
            refreshProgress(static_cast<ProgressBar&>(c), w);
            break;
    }
}

}  // namespace

// A control whose name matches no child widget stays unbound: widgetFor returns null for it, and
// refresh reaches only its views.
WidgetBinding::WidgetBinding(Studio& studio, QWidget& root) : studio_(studio) {
    for (Control* c : studio_.panel().controls()) {
        QWidget* w = root.findChild<QWidget*>(text(c->name()));
        if (!w) continue;
        widgets_[c] = w;
        if (c->kind() == ControlKind::Button)
            connectButton(*c, w);
        else
            connectUser(*c, w);
    }
    // From here on every model change the panel reports calls refresh; the destructor clears the
    // observer so it cannot call into a destroyed binding.
    studio_.panel().setObserver([this](Control& c) { refresh(c); });
}

WidgetBinding::~WidgetBinding() {
    studio_.panel().setObserver(nullptr);
}

QWidget* WidgetBinding::widgetFor(const Control& c) const {
    const auto it = widgets_.find(&c);
    return it == widgets_.end() ? nullptr : it->second.data();
}

void WidgetBinding::syncAll() {
    for (Control* c : studio_.panel().controls()) refresh(*c);
}

void WidgetBinding::refresh(Control& c) {
    if (QWidget* w = widgetFor(c)) {
        // The blocker stops the widget's own signals, such as valueChanged, from running
        // userChange again for a change that came from the model.
        const QSignalBlocker quiet(w);
        refreshKind(c, w, Caption::Control);
        w->setEnabled(c.enabled());
        w->setVisible(c.visible());
        for (Listener* l : listeners_) l->afterRefresh(c, w);
    }
    // A control can have any number of views; each is refreshed with its signals blocked too, and
    // a null entry is skipped.
    const auto [first, last] = views_.equal_range(&c);
    for (auto it = first; it != last; ++it) {
        QWidget* view = it->second.data();
        if (!view) continue;
        const QSignalBlocker quiet(view);
        refreshKind(c, view, Caption::Own);
    }
}

void WidgetBinding::addView(Control& c, QWidget* view) {
    views_.emplace(&c, view);
    // Refreshed at once, so a new view shows the control's current state before any change.
    refresh(c);
}

void WidgetBinding::addListener(Listener& listener) {
    listeners_.push_back(&listener);
}

void WidgetBinding::removeListener(Listener& listener) {
    // Removes every occurrence of the listener.
    std::erase(listeners_, &listener);
}

void WidgetBinding::userChange(Control& c, const std::function<void()>& change) {
    // Listeners hear of the change before the model is touched and again after the widget has been
    // refreshed from it, so an undo step opened in beforeUserChange brackets both the change and
    // the studio's reaction to it.
    for (Listener* l : listeners_) l->beforeUserChange(c);
    studio_.guarded([&] {
        change();
        studio_.afterUserChange(c);
    });
    refresh(c);
    for (Listener* l : listeners_) l->afterUserChange(c);
}

void WidgetBinding::press(Control& button) {
    const Handler handler = handlerFor(kButtons, button.name());
    // A disabled control's click is dropped here as well as by the widget; a button with no
    // handler does nothing, not even notify the listeners.
    if (!handler || !button.enabled()) return;
    for (Listener* l : listeners_) l->beforeUserChange(button);
    studio_.guarded([this, handler] { (studio_.*handler)(); });
    for (Listener* l : listeners_) l->afterUserChange(button);
}

void WidgetBinding::connectButton(Control& c, QWidget* w) {
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button || !handlerFor(kButtons, c.name())) return;
    Control* control = &c;
    // Connections use context_ as their context, so they end when context_ is destroyed.
    QObject::connect(button, &QAbstractButton::clicked, &context_, [this, control] { press(*control); });
}

void WidgetBinding::connectUser(Control& c, QWidget* w) {
    switch (c.kind()) {
        case ControlKind::TrackBar:
            if (auto* s = qobject_cast<QSlider*>(w)) {
                auto* bar = static_cast<TrackBar*>(&c);
                // valueChanged comes for every position, during a drag or from the keyboard, and
                // each one is a separate userChange.
                QObject::connect(s, &QSlider::valueChanged, &context_,
                                 [this, bar](int v) { userChange(*bar, [bar, v] { bar->setPosition(v); }); });
            }
            break;
        case ControlKind::CheckBox:
            if (auto* b = qobject_cast<QCheckBox*>(w)) {
                auto* box = static_cast<CheckBox*>(&c);
                // clicked, not toggled: only a user's click arrives here, not a change made by the
                // program.
                QObject::connect(b, &QCheckBox::clicked, &context_, [this, box](bool on) {
                    userChange(*box, [box, on] { box->setChecked(on); });
                });
            }
            break;
        case ControlKind::RadioButton:
            if (auto* r = qobject_cast<QRadioButton*>(w)) {
                auto* radio = static_cast<RadioButton*>(&c);
                // Clicking the ticked button would untick it; the model keeps it ticked.
                QObject::connect(r, &QRadioButton::clicked, &context_, [this, radio](bool on) {
                    userChange(*radio, [radio, on] {
                        // An unticking click is ignored; the refresh that follows ticks the widget
                        // again from the model.
                        if (on) radio->setChecked(true);
                    });
                });
            }
            break;
        case ControlKind::List:
            connectList(static_cast<ListControl&>(c), w);
            break;
        case ControlKind::Edit:
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                auto* edit = static_cast<EditField*>(&c);
                // textEdited fires only for typing, once per keystroke; setText in refreshEdit
                // does not emit it.
                QObject::connect(e, &QLineEdit::textEdited, &context_, [this, edit](const QString& t) {
                    userChange(*edit, [edit, t] { edit->setText(t.toStdString()); });
                });
            }
            break;
        default:
            break;
    }
}

void WidgetBinding::connectList(ListControl& list, QWidget* w) {
    ListControl* l = &list;
    if (auto* tabs = qobject_cast<MultiRowTabs*>(w)) {
        // Changes made by setCurrentIndex in refreshList arrive blocked, so only a user's tab
        // choice gets here.
        QObject::connect(tabs, &MultiRowTabs::currentChanged, &context_,
                         [this, l](int i) { userChange(*l, [l, i] { l->choose(i); }); });
        return;
    }
    auto* combo = qobject_cast<QComboBox*>(w);
    if (!combo) return;
    // activated, unlike currentIndexChanged, fires only for a user's choice, including choosing
    // the item already current.
    QObject::connect(combo, &QComboBox::activated, &context_,
                     [this, l](int i) { userChange(*l, [l, i] { l->choose(i); }); });
    // A typed choice counts once the typing is done (Enter, or leaving the field): taken
    // key by key, every half-typed name would raise "Error with path selection." at once.
    if (QLineEdit* typed = combo->lineEdit())
        QObject::connect(typed, &QLineEdit::editingFinished, &context_, [this, l, typed] {
            const std::string t = typed->text().toStdString();
            if (t == l->text()) return;  // already taken (chosen from the list, or Enter then focus out)
            userChange(*l, [l, t] { l->typeText(t); });
        });
}

}  // namespace quill
