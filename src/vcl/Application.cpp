// SPDX-License-Identifier: GPL-3.0-or-later
// The application object and the message box as every platform has them.
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

#include <cstdlib>
#include <utility>

TApplication* Application = nullptr;

namespace {

// The program file's name without folder or extension, whichever way the
// system writes its paths.
String BaseName(const String& path)
{
    String name = path.substr(path.find_last_of("\\/") + 1);
    if (const auto dot = name.find_last_of('.'); dot != String::npos && dot > 0)
        name.erase(dot);
    return name;
}

// Counts a box as open for as long as it is, whatever happens in it.
class ModalBox {
public:
    explicit ModalBox(TApplication& application) : application_(application) { application_.BeginModal(); }
    ~ModalBox() { application_.EndModal(); }
    ModalBox(const ModalBox&) = delete;
    ModalBox& operator=(const ModalBox&) = delete;

private:
    TApplication& application_;
};

}  // namespace

TApplication::TApplication(const char* programPath, const TApplicationSettings& settings)
    : icon_{"MAINICON"}, failureMessage_(settings.failureMessage)
{
    Application = this;
    peer_ = vcl::NewApplicationPeer(*this, programPath, settings);
    peer_->SetIcon(icon_);
}

TApplication::~TApplication()
{
    forms_.clear();
    peer_.reset();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Adopt(TForm* form) { forms_.emplace_back(form); }

void TApplication::Release(TForm* form)
{
    std::erase_if(forms_, [form](const std::unique_ptr<TForm>& owned) { return owned.get() == form; });
}

void TApplication::Run()
{
    if (MainForm() == nullptr || !MainForm()->Visible())
        return;
    peer_->Run();
}

void TApplication::ProcessMessages() { peer_->ProcessMessages(); }

void TApplication::Terminate() { peer_->Terminate(); }

String TApplication::Title() const { return BaseName(peer_->ProgramFile()); }

void TApplication::Fail(const String& what)
{
    String message = failureMessage_;
    for (const auto& [field, value] : {std::pair<String, String>{"{program}", Title()}, {"{what}", what}})
        if (const auto at = message.find(field); at != String::npos)
            message.replace(at, field.size(), value);
    peer_->ReportFailure(Title(), message);
    std::exit(EXIT_FAILURE);
}

// The focus goes back where it was when the box opened, however the box
// was closed: window systems differ in what they give it to.
void ShowMessage(const String& text)
{
    TForm* window = Application->MainForm();
    TControl* focused = window != nullptr ? window->FocusedControl() : nullptr;
    {
        const ModalBox open(*Application);
        Application->Peer().ShowMessage(Application->Title(), text);
    }
    if (focused != nullptr && focused->Visible())
        focused->SetFocus();
}
