#pragma once
// One binding for every control: the widget that carries the control's name follows the
// control (through the panel's observer, with the widget's signals blocked while it is
// set), and what the user does to the widget goes to the control and, for the few
// controls that have one, to the window's handler, through Studio::guarded.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <unordered_map>
#include <vector>

namespace quill {

class Control;
class ListControl;
class Studio;

class WidgetBinding {
public:
    // Told around every change the user makes through a widget (buttons included), and
    // after every refresh of a widget from its control; each listener in the order added.
    class Listener {
    public:
        virtual void beforeUserChange(Control&) {}
        virtual void afterUserChange(Control&) {}
        virtual void afterRefresh(Control&, QWidget*) {}

    protected:
        ~Listener() = default;
    };

    WidgetBinding(Studio& studio, QWidget& root);
    ~WidgetBinding();
    WidgetBinding(const WidgetBinding&) = delete;
    WidgetBinding& operator=(const WidgetBinding&) = delete;

    // The widget bound to a control; nullptr when the window has none of that name.
    QWidget* widgetFor(const Control& c) const;
    // Every widget from its control.
    void syncAll();
    // One widget from its control, and its views.
    void refresh(Control& c);
    // Another widget that shows a control, as a dialog shows a setting the window's columns
    // never show: it follows the control's value, range, items and text, and keeps its own
    // caption, visibility and enabled state. What the user does to it is its owner's to handle.
    void addView(Control& c, QWidget* view);

    // What a click on the button does, wherever it comes from (the button, a menu command):
    // nothing while the button is disabled; otherwise its handler through Studio::guarded,
    // with the listeners told around it.
    void press(Control& button);

    void addListener(Listener& listener);
    void removeListener(Listener& listener);

private:
    void connectUser(Control& c, QWidget* w);
    void connectButton(Control& c, QWidget* w);
    void connectList(ListControl& list, QWidget* w);
    void userChange(Control& c, const std::function<void()>& change);

    Studio& studio_;
    std::unordered_map<const Control*, QPointer<QWidget>> widgets_;
    std::unordered_multimap<const Control*, QPointer<QWidget>> views_;
    std::vector<Listener*> listeners_;
    // The context of every connection: it goes first, so no widget signal reaches a
    // binding that is being taken down.
    QObject context_;
};

}  // namespace quill
