// SPDX-License-Identifier: GPL-3.0-or-later
// Orca, the screen reader of Debian's desktops, listening on the private
// desktop (Desktop.h) as a blind pupil's would: it speaks through a
// speech-dispatcher of its own into no sound card, and what it says is
// read back from its debug log, utterance by utterance, as it says it.
#pragma once

#include "e2e/Process.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class Orca {
public:
    // Starts Orca, which starts its speech server, and waits until Orca
    // says it is on; where it does not, the test fails saying why. More
    // of its environment may be given ("NAME=value"): a braille display's.
    explicit Orca(const std::vector<std::string>& environment = {});
    ~Orca();
    Orca(const Orca&) = delete;
    Orca& operator=(const Orca&) = delete;

    bool Started() const { return started_; }
    // What Orca has said since the last call, each utterance whole (the
    // keys it echoes too: "space", "tab"), once it has said until (where
    // given) and then been quiet for a moment; a few seconds at most.
    std::vector<std::string> Said(const std::string& until = {});
    // The same, until what was said so far meets the test.
    std::vector<std::string> Said(const std::function<bool(const std::vector<std::string>&)>& until);
    // Keys about to be pressed, kept with what Orca says for a failure's
    // message (History).
    void Pressed(const std::vector<std::string>& keys);
    // Every utterance and key, in order.
    const std::vector<std::string>& History() const { return history_; }
    // Orca's debug log (why it said what it said), what it printed (its
    // errors) and its speech server's log, while they last: until Orca
    // ends.
    std::vector<std::filesystem::path> Logs() const;

private:
    // The utterances of the log's lines that are whole, from where the
    // last read stopped.
    std::vector<std::string> ReadLog();

    std::unique_ptr<TemporaryFolder> folder_;
    std::unique_ptr<Process> orca_;
    std::ifstream log_;
    std::string partial_;
    std::vector<std::string> history_;
    bool started_ = false;
};

// What a line of Orca's debug log says, if it says anything:
// "10:45:17.49 - SPEECH OUTPUT: 'Rouge.'" says "Rouge."; the voice's
// settings may follow, as Orca 43 writes them ("'Rouge.'{'established':
// False}", "'Rouge.'[{…}]") or as Orca 48 does ("'Rouge.' {'established':
// False, 'family': {…}}").
std::optional<std::string> Utterance(const std::string& line);

// Whether one of the utterances is the text, with or without the full stop
// Orca puts at the end of what it reads.
bool Heard(const std::vector<std::string>& said, const std::string& text);

}  // namespace e2e
