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

namespace quill {

class Control;
class ListControl;
class Studio;

class WidgetBinding {
public:
    WidgetBinding(Studio& studio, QWidget& root);
    ~WidgetBinding();
    WidgetBinding(const WidgetBinding&) = delete;
    WidgetBinding& operator=(const WidgetBinding&) = delete;

    // The widget bound to a control; nullptr when the window has none of that name.
    QWidget* widgetFor(const Control& c) const;
    // Every widget from its control.
    void syncAll();
    // One widget from its control.
    void refresh(Control& c);

    // Told around every change the user makes through a widget (buttons included), and
    // after every refresh of a widget from its control.
    std::function<void(Control&)> beforeUserChange;
    std::function<void(Control&)> afterUserChange;
    std::function<void(Control&, QWidget*)> afterRefresh;

private:
    void connectUser(Control& c, QWidget* w);
    void connectButton(Control& c, QWidget* w);
    void connectList(ListControl& list, QWidget* w);
    void userChange(Control& c, const std::function<void()>& change);

    Studio& studio_;
    std::unordered_map<const Control*, QPointer<QWidget>> widgets_;
    // The context of every connection: it goes first, so no widget signal reaches a
    // binding that is being taken down.
    QObject context_;
};

}  // namespace quill
