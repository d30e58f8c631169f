#pragma once
// Text scores of the game's music and their translation to a MIDI file.
// The format is described in docs/assets.md ("Music scores").
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace music {

constexpr int kStepsPerBeat = 4; // durations count sixteenth notes

struct Note {
    int step = 0;     // start, in sixteenths from the top of the piece
    int length = 0;   // in sixteenths
    int key = 0;      // MIDI key
    int velocity = 0; // 1..127
};

struct Channel {
    std::string name;
    std::string instrument; // General MIDI name (or drum kit name)
    int program = 0;
    bool drums = false;
    int volume = 100, pan = 64, reverb = 40, chorus = 0;
    std::vector<Note> notes;
};

struct Score {
    std::string path;
    int tempo = 120; // quarter notes a minute
    int meter = 4;   // beats a bar
    int bars = 0;
    bool loop = true;
    std::vector<Channel> channels;
    int steps() const { return bars * meter * kStepsPerBeat; }
    double seconds() const { return bars * meter * 60.0 / tempo; }
};

// Null with the reason (file:line: what) when the score is malformed, names
// an unknown instrument, or a track does not fill the piece exactly.
std::optional<Score> parseScore(const std::string& path, std::string* error);

// General MIDI program of an instrument name ("Electric Bass (finger)") or a
// drum kit name ("Standard"); -1 when unknown.
int generalMidiProgram(const std::string& name, bool drums);

// The (bank, program) pairs a SoundFont 2 file offers.
std::optional<std::set<std::pair<int, int>>> soundfontPresets(const std::string& path, std::string* error);

// A type 1 MIDI file: the piece, then silence long enough for its release
// and reverb to ring out (the build folds that tail onto a loop's start).
constexpr double kTailSeconds = 4.0;
bool writeMidiFile(const Score& score, const std::string& path, std::string* error);

} // namespace music
