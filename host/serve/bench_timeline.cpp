// The live bench's timeline: a scenario's steps played on the panel, one at a time, back and forth.
#include <algorithm>
#include <fstream>

#include "picture_check/image_compare.h"
#include "serve/bench_session.h"

namespace gaugehost::serve {
namespace {

// The folder's scenarios listed at most: a folder of thousands is not read whole for a page's list.
constexpr std::size_t kMostScenarioFiles = 1000;

// Reads a scenario file whole. A file that is not a regular file, whose size cannot be read, or
// that is larger than kLargestScenarioFile is refused before any buffer is made. Each refusal is a
// RequestError that names only the file's name, never its folder.
std::string readWhole(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || !std::filesystem::is_regular_file(file, error)) throw RequestError("cannot read " + file.filename().string());
    if (size > kLargestScenarioFile) {
        throw RequestError(file.filename().string() + " holds " + std::to_string(size) + " bytes; a scenario holds at most " +
                           std::to_string(kLargestScenarioFile));
    }
    std::ifstream in(file, std::ios::binary);
    // The buffer is sized to the size taken above. If the file shrank since then, the read below
    // fails and becomes a RequestError instead of returning a string padded with zero bytes.
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) throw RequestError("cannot read " + file.filename().string());
    return text;
}

}  // namespace

// Replaces the folders under the lock. A folder given with a trailing separator has an empty
// filename(), so its parent is kept instead; otherwise offeredScenarios would build names
// beginning with "/".
void BenchSession::setScenarioFolders(std::vector<std::filesystem::path> folders) {
    std::lock_guard lock(mutex_);
    scenarioFolders_.clear();
    // "tests/pictures/" is offered as "pictures/…" too.
    for (auto& folder : folders) scenarioFolders_.push_back(folder.has_filename() ? folder : folder.parent_path());
}

// Maps each offered name, "folder/file.scn", to its path. A folder that cannot be opened leaves
// the iterator at its end and is skipped without an error. The map keeps names sorted, so the
// page's list comes out in name order.
std::map<std::string, std::filesystem::path> BenchSession::offeredScenarios() const {
    std::map<std::string, std::filesystem::path> offered;
    for (const auto& folder : scenarioFolders_) {
        std::error_code error;
        std::size_t listed = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            // Only .scn regular files count toward the cap. The iterator's order is unspecified,
            // so in a folder of more than kMostScenarioFiles scenarios, which ones are listed is
            // not chosen by name.
            if (listed == kMostScenarioFiles) break;
            if (entry.path().extension() != ".scn" || !entry.is_regular_file(error)) continue;
            ++listed;
            // When two folders share a last name and hold a file of the same name, emplace keeps
            // the first folder's file and drops the other.
            offered.emplace(folder.filename().string() + "/" + entry.path().filename().string(), entry.path());
        }
    }
    return offered;
}

nlohmann::json BenchSession::scenarioFiles() const {
    nlohmann::json names = nlohmann::json::array();
    for (const auto& [name, file] : offeredScenarios()) names.push_back(name);
    return names;
}

// The name shown in the refusal is cut to 64 characters, so a long name from the page cannot swell
// the message.
void BenchSession::openScenarioFile(const std::string& name) {
    // Only a file the list offers: a name from it, never a path of the page's choosing.
    const auto offered = offeredScenarios();
    const auto found = offered.find(name);
    if (found == offered.end()) {
        throw RequestError("no scenario " + name.substr(0, 64) + " is offered" +
                           (scenarioFolders_.empty() ? " (the bench was started without --scenarios)" : ""));
    }
    // The full path becomes the timeline's name, so scenarioOptions finds the scenario's folder
    // from that path's parent.
    openTimeline(found->second.string(), readWhole(found->second));
}

// The scenario is parsed before the lock is taken, so a long parse does not hold up other
// requests. A HostError from the parse is rethrown as a RequestError, which the page gets as a
// 400.
void BenchSession::openTimeline(const std::string& name, std::string_view text) {
    if (text.size() > kLargestScenarioFile) throw RequestError("a scenario holds at most " + std::to_string(kLargestScenarioFile) + " bytes");
    std::unique_ptr<ScenarioPlayer> player;
    try {
        player = std::make_unique<ScenarioPlayer>(text, name, scenarioOptions(name));
    } catch (const HostError& error) {
        throw RequestError(error.what());
    }
    std::lock_guard lock(mutex_);
    timeline_ = std::move(player);
    timelineText_ = text;
    paused_ = true;
    // With fresh set, the running copy is loaded anew at step 0, even when the earlier timeline
    // had run no steps.
    runTimelineTo(0, true);
    log("bench", "timeline: " + name + ", " + std::to_string(timeline_->lines().size()) + " steps");
}

// A name without a folder, such as text sent by the page, resolves the scenario's relative files
// against the current working directory. Snapshots are read and written in that same folder.
ScenarioOptions BenchSession::scenarioOptions(const std::string& name) const {
    ScenarioOptions options;
    const std::filesystem::path file(name);
    options.checkImage = picture_check::gaugeImageChecker();
    options.scenarioFolder = file.has_parent_path() ? file.parent_path() : std::filesystem::current_path();
    options.snapshotFolder = options.scenarioFolder;
    // A failed picture's drawing and diff go to the bench's own folder, never beside the pictures.
    options.failedPictureFolder = copies_.folder() / "failed-pictures";
    return options;
}

// The target is clamped to the scenario's step count: asking for 50 steps of a 12-step scenario
// runs to 12.
void BenchSession::seekTimeline(std::size_t steps) {
    std::lock_guard lock(mutex_);
    if (!timeline_) throw RequestError("no scenario is on the timeline");
    paused_ = true;
    runTimelineTo(std::min(steps, timeline_->lines().size()), false);
}

// Forward from where the steps stand, while the user has done nothing since; else from the start
// on the modules made anew.
void BenchSession::runTimelineTo(std::size_t steps, bool fresh) {
    // The steps run on forward only when the target is not before the steps already run, the user
    // has recorded no step since, and no button is held. Example: at 3 steps, seeking 5 runs steps
    // 4 and 5 on the live modules, while seeking 2 reloads and runs steps 1 and 2.
    const bool forward = !fresh && steps >= played_.size() && recording_.steps().empty() && !held_;
    // timelineAt_ is set before the reload, so the timeline replay that follows the load runs to
    // it.
    timelineAt_ = steps;
    if (forward) {
        replaying_ = true;
        while (played_.size() < timelineAt_ && !timeline_->ended()) played_.push_back(timeline_->next());
        replaying_ = false;
        // If the scenario ends early, the position drops to the steps actually run: seeking 8 on a
        // scenario that ends after 6 leaves it at 6.
        timelineAt_ = played_.size();
        keysLogged_ = bench_->host.keyEvents().sent();
        windowCallsLogged_ = bench_->host.windowCalls().size();
    } else {
        std::string why;
        // The running copy is reloaded with no recorded steps, so whatever the user did since the
        // load is dropped.
        if (!loadAndReplay(copies_.running(), {}, why)) {
            // After a failed reload an empty Bench takes the place of the old one. reloadFailure_
            // keeps the reason until a later reload succeeds.
            bench_ = std::make_unique<Bench>();
            reloadFailure_ = "the modules could not be loaded again (" + why + "): no panel runs until the next change loads";
            log("bench", reloadFailure_, true);
        }
    }
    changed();
}

// panelGauges gives const pointers, but start takes mutable ones, hence the const_cast. Every
// gauge placed in any window is handed to the scenario's `gauge` lines.
void BenchSession::playTimeline() {
    std::vector<GaugeInstance*> gauges;
    for (const GaugeInstance* gauge : panelGauges()) gauges.push_back(const_cast<GaugeInstance*>(gauge));
    // A scenario starts with the aircraft model off, as `gaugehost run` starts it.
    bench_->model.setRunning(false);
    timeline_->start(bench_->host, bench_->model, std::move(gauges));
    played_.clear();
    replaying_ = true;
    while (played_.size() < timelineAt_ && !timeline_->ended()) played_.push_back(timeline_->next());
    replaying_ = false;
    timelineAt_ = played_.size();
    // The model switch follows wherever the scenario's steps left the aircraft model, so the page
    // shows that state.
    model_ = modelAtLoad_ = bench_->model.running();
    // What the steps sent is the moment's past, not news for the log.
    keysLogged_ = bench_->host.keyEvents().sent();
    windowCallsLogged_ = bench_->host.windowCalls().size();
}

// Only the timeline is forgotten. The panel stays as the steps left it, and nothing is reloaded.
void BenchSession::closeTimeline() {
    std::lock_guard lock(mutex_);
    timeline_.reset();
    timelineText_.clear();
    played_.clear();
    timelineAt_ = 0;
    changed();
}

// Without a timeline, only the offered scenarios are returned. A step gets an outcome, message and
// picture only once it has been run, and "at" is the count of steps run.
nlohmann::json BenchSession::timeline() {
    std::lock_guard lock(mutex_);
    if (!timeline_) return {{"name", nullptr}, {"scenarios", scenarioFiles()}};
    nlohmann::json steps = nlohmann::json::array();
    const auto& lines = timeline_->lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        nlohmann::json step{{"line", lines[i].number}, {"text", lines[i].text}, {"expectation", lines[i].expectation}};
        if (i < played_.size()) {
            step["outcome"] = played_[i].outcome;
            if (!played_[i].message.empty()) step["message"] = played_[i].message;
            if (played_[i].image) step["picture"] = played_[i].image->picture.filename().string();
        }
        steps.push_back(std::move(step));
    }
    return {{"name", timeline_->fileName()}, {"at", played_.size()}, {"ended", timeline_->ended()},
            {"tick", bench_->host.tick()}, {"steps", steps}, {"scenarios", scenarioFiles()}};
}

void BenchSession::setPicturesWritable(bool writable) {
    std::lock_guard lock(mutex_);
    picturesWritable_ = writable;
}

// Expects the session lock to be held. `step` is counted from 0 among the steps run; a step not
// yet run, or one without a failed image, is a RequestError.
const ImageFailure& BenchSession::failedPicture(std::size_t step) const {
    if (!timeline_ || step >= played_.size() || !played_[step].image) {
        throw RequestError("step " + std::to_string(step) + " of the timeline has no failed picture");
    }
    return *played_[step].image;
}

std::string BenchSession::timelinePicture(std::size_t step, const std::string& which) {
    std::lock_guard lock(mutex_);
    if (which != "expected" && which != "actual" && which != "diff") throw RequestError("which: expected expected, actual or diff");
    const ImageFailure& files = failedPicture(step);
    const std::filesystem::path& file = which == "expected" ? files.picture : which == "actual" ? files.actual : files.diff;
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened fails without reaching end of file and is refused here. An
    // empty file reaches end of file and is refused on the next line.
    if (!in.good() && !in.eof()) throw RequestError("cannot read " + file.string());
    if (bytes.empty()) throw RequestError("there is no " + which + " picture " + file.filename().string());
    return bytes;
}

std::string BenchSession::acceptPicture(std::size_t step) {
    std::lock_guard lock(mutex_);
#ifdef _WIN32
    (void)step;
    throw RequestError("pictures are accepted in the build machine's bench only: the kept pictures are its drawings");
#else
    if (!picturesWritable_) {
        throw RequestError("pictures are accepted only by a bench listening on this machine's loopback address");
    }
    // The failure is copied rather than referenced, because the fresh run below rebuilds played_
    // and would leave a reference dangling.
    const ImageFailure files = failedPicture(step);
    // Only a picture is written over: a line naming another kind of file is not followed.
    if (files.picture.extension() != ".png") throw RequestError(files.picture.string() + " is not a .png picture: not written");
    std::error_code error;
    if (!std::filesystem::is_regular_file(files.actual, error)) throw RequestError("the drawing " + files.actual.string() + " is gone");
    // Written beside the picture and renamed over it, so the picture is never half written.
    const auto partial = files.picture.string() + ".accepting";
    // The rename is skipped when the copy failed. The rename replaces the existing picture in a
    // single step.
    std::filesystem::copy_file(files.actual, partial, std::filesystem::copy_options::overwrite_existing, error);
    if (!error) std::filesystem::rename(partial, files.picture, error);
    if (error) {
        std::filesystem::remove(partial, error);
        throw HostError("cannot write " + files.picture.string() + ": " + error.message());
    }
    log("bench", "accepted the drawing as " + files.picture.string());
    // The timeline runs again to the step, whose picture now holds.
    runTimelineTo(played_.size(), true);
    return files.picture.string();
#endif
}

}  // namespace gaugehost::serve
