// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tells a screen reader, read through AT-SPI.
#include "e2e/Desktop.h"

#include <atspi/atspi.h>

#include <utility>

namespace e2e {

namespace {

// A text libatspi hands over, freed once copied; "" for none.
std::string Taken(gchar* text)
{
    std::string copy = text != nullptr ? text : "";
    g_free(text);
    return copy;
}

// A text libatspi gives of a node (its name), or "".
std::string Read(gchar* (*get)(AtspiAccessible*, GError**), AtspiAccessible* node)
{
    GError* error = nullptr;
    gchar* text = get(node, &error);
    g_clear_error(&error);
    return Taken(text);
}

// The roles these tests name, by their numbers: libatspi's own names for
// the same roles change between releases (2.46's "push button" is 2.56's
// "button").
const std::pair<AtspiRole, const char*> roleNames[] = {
    {ATSPI_ROLE_PUSH_BUTTON, "push button"},
    {ATSPI_ROLE_RADIO_BUTTON, "radio button"},
    {ATSPI_ROLE_TOOL_TIP, "tool tip"},
    {ATSPI_ROLE_ALERT, "alert"},
    {ATSPI_ROLE_DIALOG, "dialog"},
    {ATSPI_ROLE_LABEL, "label"},
    {ATSPI_ROLE_TEXT, "text"},
    {ATSPI_ROLE_FRAME, "frame"},
    {ATSPI_ROLE_FILLER, "filler"},
    {ATSPI_ROLE_PANEL, "panel"},
    {ATSPI_ROLE_NOTIFICATION, "notification"},
    {ATSPI_ROLE_APPLICATION, "application"},
};

// A node's role, named as in these tests; a role they never name keeps
// libatspi's name.
std::string RoleOf(AtspiAccessible* node)
{
    GError* error = nullptr;
    const AtspiRole role = atspi_accessible_get_role(node, &error);
    g_clear_error(&error);
    for (const auto& [number, name] : roleNames)
        if (number == role)
            return name;
    return Taken(atspi_role_get_name(role));
}

}  // namespace

std::string SpokenRole(const std::string& role)
{
    for (const auto& [number, name] : roleNames)
        if (name == role)
            return Taken(atspi_role_get_name(number));
    return role;
}

namespace {

Accessible Copy(AtspiAccessible* node, int depth)
{
    Accessible copy;
    copy.role = RoleOf(node);
    copy.name = Read(atspi_accessible_get_name, node);
    GError* error = nullptr;
    if (AtspiText* text = atspi_accessible_get_text_iface(node)) {
        if (gchar* contents = atspi_text_get_text(text, 0, -1, &error)) {
            copy.text = contents;
            g_free(contents);
        }
        g_clear_error(&error);
        g_object_unref(text);
    }
    if (AtspiComponent* component = atspi_accessible_get_component_iface(node)) {
        if (AtspiRect* r = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error)) {
            copy.x = r->x;
            copy.y = r->y;
            copy.width = r->width;
            copy.height = r->height;
            g_free(r);
        }
        g_clear_error(&error);
        g_object_unref(component);
    }
    if (AtspiStateSet* states = atspi_accessible_get_state_set(node)) {
        copy.showing = atspi_state_set_contains(states, ATSPI_STATE_SHOWING);
        copy.visible = atspi_state_set_contains(states, ATSPI_STATE_VISIBLE);
        copy.focused = atspi_state_set_contains(states, ATSPI_STATE_FOCUSED);
        copy.checked = atspi_state_set_contains(states, ATSPI_STATE_CHECKED);
        g_object_unref(states);
    }
    if (AtspiAction* actions = atspi_accessible_get_action_iface(node)) {
        const int count = atspi_action_get_n_actions(actions, &error);
        g_clear_error(&error);
        for (int i = 0; i < count; ++i)
            for (auto [get, into] : {std::pair{&atspi_action_get_action_name, &copy.actions},
                                     std::pair{&atspi_action_get_action_description, &copy.actionLabels}})
                if (gchar* name = get(actions, i, &error)) {
                    into->push_back(name);
                    g_free(name);
                } else {
                    g_clear_error(&error);
                }
        g_object_unref(actions);
    }
    const int count = depth > 12 ? 0 : atspi_accessible_get_child_count(node, &error);
    g_clear_error(&error);
    for (int i = 0; i < count; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, &error);
        g_clear_error(&error);
        if (child != nullptr) {
            copy.children.push_back(Copy(child, depth + 1));
            g_object_unref(child);
        }
    }
    return copy;
}

// The running application's root node for this process id, or null; the
// caller unrefs it.
AtspiAccessible* ApplicationOf(pid_t pid)
{
    // The accessibility desktop is the parent of the running applications, so its children are the
    // ones to compare by process id.
    AtspiAccessible* desktop = atspi_get_desktop(0);
    GError* error = nullptr;
    AtspiAccessible* found = nullptr;
    const int count = atspi_accessible_get_child_count(desktop, &error);
    g_clear_error(&error);
    for (int i = 0; i < count && found == nullptr; ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, &error);
        g_clear_error(&error);
        if (app == nullptr)
            continue;
        if (atspi_accessible_get_process_id(app, &error) == static_cast<guint>(pid)) {
            // libatspi caches what it has read of a node. Without this, the next reading could
            // give the tree as it stood at an earlier call.
            atspi_accessible_clear_cache(app);
            // The reference got with the child passes to the caller here. The applications that do
            // not match give theirs back below.
            found = app;
        } else {
            g_object_unref(app);
        }
        g_clear_error(&error);
    }
    g_object_unref(desktop);
    return found;
}

std::string RoleAndName(AtspiAccessible* node)
{
    std::string text = RoleOf(node) + '\n';
    GError* error = nullptr;
    if (gchar* name = atspi_accessible_get_name(node, &error)) {
        text += name;
        g_free(name);
    }
    g_clear_error(&error);
    return text;
}

// Depth-first search for a node by role and name; the caller unrefs it.
AtspiAccessible* FindNode(AtspiAccessible* node, const std::string& roleAndName, int depth)
{
    // The node is tested before its children, so a parent wins over a descendant of the same role
    // and name. The added reference lets the caller unref the result alike whether it is the
    // starting node or a deeper one.
    if (RoleAndName(node) == roleAndName)
        return static_cast<AtspiAccessible*>(g_object_ref(node));
    GError* error = nullptr;
    // The same depth limit as in Copy, so the search reaches the nodes that AccessibleTree shows
    // and no deeper.
    const int count = depth > 12 ? 0 : atspi_accessible_get_child_count(node, &error);
    g_clear_error(&error);
    AtspiAccessible* found = nullptr;
    for (int i = 0; i < count && found == nullptr; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, &error);
        g_clear_error(&error);
        if (child != nullptr) {
            // A match carries its own reference, so the child can be released next even when it is
            // the node found.
            found = FindNode(child, roleAndName, depth + 1);
            g_object_unref(child);
        }
    }
    return found;
}

}  // namespace

// Tests this node, then its children depth first, and stops at the first match. The pointer leads
// into this tree and is good only while the tree lives unchanged.
const Accessible* Accessible::Find(const std::function<bool(const Accessible&)>& match) const
{
    if (match(*this))
        return this;
    for (const Accessible& child : children)
        if (const Accessible* found = child.Find(match))
            return found;
    return nullptr;
}

// Collects in the order in which Find searches: a node first, then its descendants. The pointers
// lead into this tree, so it must outlive the result.
std::vector<const Accessible*> Accessible::FindAll(const std::function<bool(const Accessible&)>& match) const
{
    std::vector<const Accessible*> found;
    if (match(*this))
        found.push_back(this);
    for (const Accessible& child : children)
        for (const Accessible* f : child.FindAll(match))
            found.push_back(f);
    return found;
}

// Copies the tree anew at each call. A process that is not on the accessibility bus gives nullopt,
// not an empty tree.
std::optional<Accessible> Desktop::AccessibleTree(pid_t pid) const
{
    AtspiAccessible* app = ApplicationOf(pid);
    if (app == nullptr)
        return std::nullopt;
    Accessible tree = Copy(app, 0);
    g_object_unref(app);
    return tree;
}

bool Desktop::DoAction(pid_t pid, const std::string& role, const std::string& name, const std::string& action) const
{
    AtspiAccessible* app = ApplicationOf(pid);
    if (app == nullptr)
        return false;
    AtspiAccessible* node = FindNode(app, role + '\n' + name, 0);
    // The node holds its own reference, so the application's can go before the action is done.
    g_object_unref(app);
    if (node == nullptr)
        return false;
    bool done = false;
    if (AtspiAction* actions = atspi_accessible_get_action_iface(node)) {
        GError* error = nullptr;
        const int count = atspi_action_get_n_actions(actions, &error);
        g_clear_error(&error);
        // Goes on until an action of this name succeeds. One that matches but fails does not end
        // the loop.
        for (int i = 0; i < count && !done; ++i) {
            gchar* actionName = atspi_action_get_action_name(actions, i, &error);
            g_clear_error(&error);
            if (actionName != nullptr && action == actionName)
                done = atspi_action_do_action(actions, i, &error) != FALSE;
            g_clear_error(&error);
            g_free(actionName);
        }
        g_object_unref(actions);
    }
    g_object_unref(node);
    return done;
}

// The listener runs whenever GLib's main context turns on the tests'
// thread: in Heard, and also from inside any blocking call to the
// accessibility bus (reading the tree), where libatspi delivers the events
// it meets. So it only keeps what arrived, and asks the bus nothing: a
// call made from there leaked libatspi's answer (a sanitized run found
// it). Heard asks for the roles and names afterwards.
Desktop::Events::Events(std::vector<std::string> kinds) : kinds_(std::move(kinds))
{
    // The listener is given the address of arrived_, so this object must stay where it is until
    // the destructor has deregistered the listener.
    listener_ = atspi_event_listener_new(
        [](AtspiEvent* event, void* self) {
            // Not every kind of event carries a string, and a GValue may be read as one only if it
            // holds one. The pointer belongs to the event, so the text is copied before the event
            // is freed.
            const gchar* carried =
                G_VALUE_HOLDS_STRING(&event->any_data) ? g_value_get_string(&event->any_data) : nullptr;
            // The added reference keeps the node beyond its event. Heard gives it back, or the
            // destructor for events that were not asked for.
            static_cast<std::vector<Arrived>*>(self)->push_back({g_object_ref(event->source),
                                                                 event->type != nullptr ? event->type : "",
                                                                 carried != nullptr ? carried : "", event->detail1});
            // libatspi hands the event over to the callback, which has to free it.
            g_boxed_free(ATSPI_TYPE_EVENT, event);
        },
        &arrived_, nullptr);
    for (const std::string& kind : kinds_) {
        GError* error = nullptr;
        atspi_event_listener_register(static_cast<AtspiEventListener*>(listener_), kind.c_str(), &error);
        g_clear_error(&error);
    }
}

Desktop::Events::~Events()
{
    // The kinds are deregistered one by one, as they were registered, while the listener still
    // exists. Only after that can no event be added to arrived_ and its nodes be released.
    for (const std::string& kind : kinds_) {
        GError* error = nullptr;
        atspi_event_listener_deregister(static_cast<AtspiEventListener*>(listener_), kind.c_str(), &error);
        g_clear_error(&error);
    }
    g_object_unref(listener_);
    for (const Arrived& arrived : arrived_)
        g_object_unref(arrived.node);
}

std::vector<Desktop::Events::Event> Desktop::Events::Heard()
{
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    std::vector<Event> heard;
    for (const Arrived& arrived : std::exchange(arrived_, {})) {
        auto* node = static_cast<AtspiAccessible*>(arrived.node);
        heard.push_back(
            {RoleOf(node), Read(atspi_accessible_get_name, node), arrived.kind, arrived.carried, arrived.detail});
        g_object_unref(node);
    }
    return heard;
}

// Each arrived event as "role: name", the new name as the event carried it
// or else as the node has it now.
std::vector<std::string> Desktop::Announcements::Heard()
{
    std::vector<std::string> heard;
    for (const Events::Event& event : events_.Heard())
        heard.push_back(event.role + ": " + (event.carried.empty() ? event.name : event.carried));
    return heard;
}

}  // namespace e2e
