// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt side of the application, forms and controls, shared by the Qt
// implementation's sources.
#pragma once

#include "vcl/Forms.h"

#include <QScrollArea>
#include <QWidget>

namespace vcl {

// A control's widget, owned by the control.
struct ControlPeer {
    explicit ControlPeer(QWidget* w) : widget(w) {}
    ~ControlPeer() { delete widget; }
    ControlPeer(const ControlPeer&) = delete;
    ControlPeer& operator=(const ControlPeer&) = delete;
    QWidget* widget;
};

// The top-level window of a form: a scroll area whose one child, the client
// area, holds the controls at their fixed positions.
class FormWindow final : public QScrollArea {
public:
    explicit FormWindow(TForm& form);
    QWidget* Client() const { return widget(); }

    // Once the window system has told how thick its frame is, shrinks the
    // client area so that the outer frame has the form's stored size, and
    // puts the frame's corner at the stored position. Done once: after that
    // the size is the user's.
    void FitOuterFrame();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TForm& form_;
    bool frameFitted_ = false;
};

// Installs the platform's own texts in the program's language, once, where
// Qt ships them; called when first needed (by a message box).
void LoadPlatformTranslation();

}  // namespace vcl
