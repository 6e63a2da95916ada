#include "tools/solver/LevelSolver.hpp"

#include <atomic>
#include <climits>
#include <limits>
#include <new>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "game/ball/Ball.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/level/BitingPlant.hpp"
#include "game/level/EndLevel.hpp"
#include "game/level/Hopper.hpp"
#include "game/level/JumpingEnemy.hpp"
#include "game/level/PatrolWalker.hpp"
#include "game/level/PathTraveller.hpp"
#include "game/level/PointPickup.hpp"
#include "game/level/GatePoints.hpp"
#include "game/level/Portal.hpp"
#include "game/level/ShootingManager.hpp"
#include "game/level/Bird.hpp"
#include "game/lives/HeartsManager.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/AtomicFile.hpp"
#include "platform/core/CommandLine.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "tools/solver/ProcessRewind.hpp"

namespace bq {

BQ_OPTION("--solve", "", "with --level N or --scene FILE: search for shots that win the level and write them as an input script");
BQ_OPTION("--out", "FILE", "with --solve: where the winning script goes (default tests/data/levels/solve_LEVEL.json)");
BQ_OPTION("--budget", "SECONDS", "with --solve: give up after this much wall time (default 120)", CommandLine::positiveInt);
BQ_OPTION("--assess", "FILE", "with --level N or --scene FILE: replay a script's shots and measure how many launches near each also succeed");
BQ_OPTION("--workers", "N", "with --solve: processes trying shots at once (default one per core)", CommandLine::positiveInt);

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxShots = 24;
constexpr float kCell = 0.5f; // world units: rests closer than this are one search state
constexpr double kHold[] = {0.05, 0.1, 0.2}; // seconds from the press to the two moves and the release

/// Thousandths, the precision a script is written with, so that what is played is what is saved.
double milli(double v) { return std::round(v * 1000.0) / 1000.0; }

std::vector<double> defaultAngles() {
    std::vector<double> a;
    for (double d = -15; d <= 195 + 1e-9; d += 5)
        a.push_back(d);
    return a;
}
std::vector<double> defaultLengths() {
    std::vector<double> l;
    for (double d = 0.8; d <= 5 + 1e-9; d += 0.6)
        l.push_back(d);
    return l;
}

long long cellKey(float x, float y, int points) {
    const auto ix = static_cast<long long>(std::floor(x / kCell)), iy = static_cast<long long>(std::floor(y / kCell));
    return ((ix + (1 << 20)) << 32) ^ ((iy + (1 << 20)) << 8) ^ points;
}

/// The events of one shot from a ball resting at (x, y) at script time `time`.
nlohmann::json eventsOf(float x, float y, double time, const LevelSolver::Shot& shot) {
    const double a = shot.angle * kPi / 180.0;
    const double bx = milli(x), by = milli(y);
    // The drag goes away from where the ball should fly.
    const double dx = -shot.length * std::cos(a), dy = -shot.length * std::sin(a);
    const double t = std::ceil((time + shot.wait + 0.001) * 1000.0) / 1000.0;
    auto at = [](double when, const char* type, double px, double py) {
        nlohmann::ordered_json e;
        e["t"] = milli(when);
        e["type"] = type;
        e["x"] = milli(px);
        e["y"] = milli(py);
        e["space"] = "world";
        return e;
    };
    nlohmann::json list = nlohmann::json::array();
    for (const auto& e : {at(t, "down", bx, by), at(t + kHold[0], "move", bx + dx / 2, by + dy / 2),
                          at(t + kHold[1], "move", bx + dx, by + dy), at(t + kHold[2], "up", bx + dx, by + dy)})
        list.push_back(nlohmann::json::parse(e.dump()));
    return list;
}

double score(const LevelSolver::Node& n, int needed) {
    return (needed - std::min(n.points, needed)) * 30.0 + n.distance + 2.0 * static_cast<double>(n.shots.size()) +
           25.0 * n.pass;
}

bool readAll(int fd, void* into, std::size_t size) {
    auto* p = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t got = ::read(fd, p, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

/// Processor time of this process and of every copy of it that has ended.
double cpuSeconds() {
    double sum = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage u{};
        ::getrusage(who, &u);
        for (const timeval& t : {u.ru_utime, u.ru_stime})
            sum += static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    }
    return sum;
}

/// A path as short as it can be said from here.
std::string shown(const std::filesystem::path& p) {
    std::error_code ec;
    const std::filesystem::path near = std::filesystem::proximate(p, ec);
    return ec ? p.string() : near.string();
}

/// A copy of the process that has done its part leaves at once: no destructors, no exit handlers,
/// nothing of the parent's files flushed twice.
[[noreturn]] void leave(int status) { ::_exit(status); }

} // namespace

LevelSolver::LevelSolver(Engine& engine, Settings settings) : engine_(engine), settings_(std::move(settings)) {
    if (settings_.angles.empty()) settings_.angles = defaultAngles();
    if (settings_.lengths.empty()) settings_.lengths = defaultLengths();
    if (settings_.workers <= 0) settings_.workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

float LevelSolver::ballSpeed() const {
    SceneObject* ball = engine_.findWithTag("ball");
    const Rigidbody2D* body = ball ? ball->getComponent<Rigidbody2D>() : nullptr;
    return body ? body->velocity().length() : 0.0f;
}

bool LevelSolver::aimable() const {
    SceneObject* ball = engine_.findWithTag("ball");
    const Ball* ballController = ball ? ball->getComponent<Ball>() : nullptr;
    // A player presses on the catch area; while it is off (a checkpoint's hold) a press does nothing.
    const SceneObject* area = ballController ? ballController->area.get() : nullptr;
    return ballController && ballController->enabled() && ball->activeInHierarchy() && (!area || area->activeInHierarchy()) &&
           Ball::canMove && !HeartsManager::justDead && !HeartsManager::stopGame && !engine_.quitRequested();
}

bool LevelSolver::settle(double limitSeconds) {
    const int needed = std::max(1, static_cast<int>(std::lround(settings_.restSeconds / Time::kVirtualFrame)));
    int still = 0;
    for (long f = 0; f < static_cast<long>(limitSeconds / Time::kVirtualFrame); ++f) {
        engine_.frame();
        ++frame_;
        still = aimable() && ballSpeed() < 0.01f ? still + 1 : 0;
        if (still >= needed) return true;
    }
    return false;
}

LevelSolver::Outcome LevelSolver::observe(Outcome::Kind kind) const {
    Outcome o;
    o.kind = kind;
    o.points = GatePoints::pointsCollected;
    o.frame = frame_;
    if (const auto* input = engine_.system<InputSystem>()) o.time = input->scriptTime();
    SceneObject* ball = engine_.findWithTag("ball");
    if (!ball) return o;
    const Vec2 at = ball->transform().position().xy();
    o.x = at.x;
    o.y = at.y;
    // How far a target is, going straight or through portals (a portal network takes a few hops).
    struct Hop {
        Vec2 in, out;
        float reach = 1e9f;
    };
    std::vector<Hop> hops;
    for (Portal* portal : engine_.findObjectsOfType<Portal>())
        if (SceneObject* exit = portal->exit.get())
            hops.push_back({portal->transform().position().xy(), exit->transform().position().xy()});
    for (Hop& h : hops)
        h.reach = Vec2::distance(at, h.in);
    for (int round = 0; round < 3; ++round)
        for (Hop& to : hops)
            for (const Hop& from : hops)
                to.reach = std::min(to.reach, from.reach + Vec2::distance(from.out, to.in));
    auto away = [&](Vec2 target) {
        float d = Vec2::distance(at, target);
        for (const Hop& h : hops)
            d = std::min(d, h.reach + Vec2::distance(h.out, target));
        return d;
    };
    const GatePoints* manager = engine_.findObjectOfType<GatePoints>();
    const bool gateShut = manager && GatePoints::pointsCollected < manager->pointsNeeded();
    float nearest = 1e9f;
    if (gateShut) {
        for (Bird* bird : engine_.findObjectsOfType<Bird>())
            if (!bird->collected()) nearest = std::min(nearest, away(bird->transform().position().xy()));
        for (PointPickup* point : engine_.findObjectsOfType<PointPickup>())
            nearest = std::min(nearest, away(point->transform().position().xy()));
    }
    if (nearest > 1e8f)
        if (SceneObject* gate = engine_.findWithTag("Gate")) nearest = away(gate->transform().position().xy());
    o.distance = nearest > 1e8f ? 0 : nearest;
    return o;
}

LevelSolver::Outcome LevelSolver::tryEvents(const nlohmann::json& events, int candidate) {
    const long begin = frame_;
    HeartsManager* hearts = engine_.findObjectOfType<HeartsManager>();
    const int heartsBefore = hearts ? hearts->hearts : 0, respawnsBefore = hearts ? hearts->respawns : 0;
    const int jumpsBefore = engine_.prefs().getInt(PrefsKeys::JumpCount);
    const double released = events.back()["t"].get<double>();
    if (auto* input = engine_.system<InputSystem>()) input->play(InputScript::parse({{"events", events}}, "solver"), "solver");
    InputSystem* input = engine_.system<InputSystem>();
    const int needed = std::max(1, static_cast<int>(std::lround(settings_.restSeconds / Time::kVirtualFrame)));
    const double now0 = input ? input->scriptTime() : 0;
    const long limit = static_cast<long>((released - now0 + settings_.flightSeconds) / Time::kVirtualFrame);
    int still = 0;
    Outcome::Kind kind = Outcome::Kind::Timeout;
    for (long f = 0; f < limit; ++f) {
        engine_.frame();
        ++frame_;
        if (HeartsManager::won) {
            kind = Outcome::Kind::Won;
            break;
        }
        // Not `justDead`: a portal raises it too while it holds the ball.
        if (HeartsManager::lost || (hearts && (hearts->hearts < heartsBefore || hearts->respawns > respawnsBefore))) {
            kind = Outcome::Kind::Hurt;
            break;
        }
        const double now = input ? input->scriptTime() : 0;
        if (now < released) continue;
        if (engine_.prefs().getInt(PrefsKeys::JumpCount) == jumpsBefore) {
            if (now > released + 0.25) {
                kind = Outcome::Kind::NoLaunch;
                break;
            }
            continue;
        }
        still = aimable() && ballSpeed() < 0.01f ? still + 1 : 0;
        if (still >= needed) {
            kind = Outcome::Kind::Rest;
            break;
        }
    }
    Outcome o = observe(kind);
    o.candidate = candidate;
    o.simulated = frame_ - begin;
    return o;
}

void LevelSolver::replay(const Node& node) {
    InputSystem* input = engine_.system<InputSystem>();
    if (input) input->play(InputScript::parse({{"events", node.events}}, "solver"), "solver");
    // A node of a script stops a little before its next press, one of the search at its rest.
    while (node.pressAt > 0 ? input && input->scriptTime() < node.pressAt - 0.1 : frame_ < node.frame) {
        engine_.frame();
        ++frame_;
    }
}

bool LevelSolver::overBudget() const {
    return std::chrono::duration<double>(Clock::now() - started_).count() > settings_.budget;
}

std::vector<LevelSolver::Outcome> LevelSolver::expand(const Node& node, const std::vector<nlohmann::json>& shots) {
    return expandMany({&node}, {shots}).front();
}

std::vector<std::vector<LevelSolver::Outcome>>
LevelSolver::expandMany(const std::vector<const Node*>& nodes, const std::vector<std::vector<nlohmann::json>>& shots) {
    struct Replay {
        pid_t pid = -1;
        int fd = -1;
    };
    std::vector<std::vector<Outcome>> outcomes(nodes.size());
    std::vector<Replay> replays(nodes.size());
    const int each = std::max(1, settings_.workers / static_cast<int>(std::max<std::size_t>(1, nodes.size())));
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        outcomes[n].resize(shots[n].size());
        for (std::size_t i = 0; i < shots[n].size(); ++i)
            outcomes[n][i].candidate = static_cast<int>(i);
        // The cores left over go to the first places.
        const int workers = each + (static_cast<int>(n) < settings_.workers - each * static_cast<int>(nodes.size()) ? 1 : 0);
        pid_t pid = -1;
        const int fd = launch(*nodes[n], shots[n], workers, pid);
        replays[n] = {pid, fd};
    }
    // Each place's outcomes come down its own pipe; read whichever has some, so none fills up.
    std::vector<pollfd> open;
    std::vector<std::size_t> place; // the place of each pipe in `open`
    for (std::size_t n = 0; n < replays.size(); ++n)
        if (replays[n].fd >= 0) {
            open.push_back({replays[n].fd, POLLIN, 0});
            place.push_back(n);
        }
    while (!open.empty()) {
        if (::poll(open.data(), open.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t k = 0; k < open.size();) {
            if (open[k].revents == 0) {
                ++k;
                continue;
            }
            const std::size_t n = place[k];
            Outcome o;
            if (!readAll(open[k].fd, &o, sizeof o)) {
                ::close(open[k].fd);
                open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
                place.erase(place.begin() + static_cast<std::ptrdiff_t>(k));
                continue;
            }
            if (o.candidate >= 0 && o.candidate < static_cast<int>(outcomes[n].size())) {
                outcomes[n][static_cast<std::size_t>(o.candidate)] = o;
                frames_ += o.simulated;
                ++candidates_;
            }
            open[k].revents = 0;
            ++k;
        }
    }
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        int status = 0;
        while (replays[n].pid > 0 && ::waitpid(replays[n].pid, &status, 0) < 0 && errno == EINTR) {
        }
        frames_ += std::max(0L, nodes[n]->frame - frame_);
    }
    return outcomes;
}

int LevelSolver::launch(const Node& node, const std::vector<nlohmann::json>& shots, int workers, pid_t& replayer) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        Log::error("solver: no pipe: ", std::strerror(errno));
        return -1;
    }
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    replayer = ::fork();
    if (replayer < 0) {
        Log::error("solver: could not fork: ", std::strerror(errno));
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return -1;
    }
    if (replayer == 0) {
        ::close(pipeFds[0]);
        Log::setEchoToStderr(false);
        Log::closeFile();
        // A copy that hangs (a lock some other thread held at the fork) is ended by the clock.
        ::alarm(static_cast<unsigned>(std::min(settings_.budget + 300, 86400.0)));
        replay(node);
        // The runners take the candidates in turn from a counter they share.
        void* page = ::mmap(nullptr, sizeof(Turns), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED) leave(1);
        auto* turns = new (page) Turns;
#if defined(PR_SET_PTRACER)
        // Where the kernel lets only a parent read its children, the runners read this process back.
        ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
#endif
        const int count = static_cast<int>(shots.size());
        bool inPlace = settings_.rewind && ProcessRewind::supported();
        const pid_t self = ::getpid();
        // What a shot cannot change need not be looked at after it: the rendered sounds.
        const std::vector<std::pair<const void*, std::size_t>> unchanging = AudioClip::renderedSamples();
        // Runners that could not put themselves back leave their candidates to copies of their own.
        for (int round = 0; round < 2 && turns->next.load() < count && !overBudget(); ++round, inPlace = false) {
            const int runners = std::min(workers, count - turns->next.load());
            turns->go.store(false);
            for (int k = 0; k < runners; ++k) {
                const pid_t runner = ::fork();
                if (runner == 0) {
                    volatile char mark = 0; // the callers' frames, from here up, go back after each candidate
                    runCandidates(node, shots, pipeFds[1], *turns, self, inPlace, unchanging, &mark);
                }
            }
            // From here this process only waits: the runners read their past from it, and a fork
            // holds locks (the allocator's among them) that they would read back as held.
            turns->go.store(true);
            while (::wait(nullptr) > 0 || errno == EINTR) {
            }
        }
        leave(0);
    }
    ::close(pipeFds[1]);
    return pipeFds[0];
}

LevelSolver::Outcome LevelSolver::tryCandidate(const Node& node, const nlohmann::json& shot, int index) {
    if (!shot.is_object()) return tryEvents(shot, index);
    // The copy waits first and then presses where the ball is by then: a platform may carry it.
    InputSystem* input = engine_.system<InputSystem>();
    HeartsManager* hearts = engine_.findObjectOfType<HeartsManager>();
    const int heartsBefore = hearts ? hearts->hearts : 0, respawnsBefore = hearts ? hearts->respawns : 0;
    const long begin = frame_;
    const double until = node.time + shot["wait"].get<double>();
    while (input && input->scriptTime() < until - 1e-9) {
        engine_.frame();
        ++frame_;
    }
    // A walker or a jumper that reaches the waiting ball makes the wait a miss, as a shot's hurt is.
    if (HeartsManager::lost || (hearts && (hearts->hearts < heartsBefore || hearts->respawns > respawnsBefore))) {
        Outcome o = observe(Outcome::Kind::Hurt);
        o.candidate = index;
        o.simulated = frame_ - begin;
        return o;
    }
    const Outcome here = observe(Outcome::Kind::Rest);
    const Shot s{shot["angle"].get<double>(), shot["length"].get<double>(), 0};
    Outcome o = tryEvents(eventsOf(here.x, here.y, here.time, s), index);
    o.simulated += here.frame - begin;
    o.pressX = here.x;
    o.pressY = here.y;
    o.pressTime = here.time;
    return o;
}

void LevelSolver::runCandidates(const Node& node, const std::vector<nlohmann::json>& shots, int out, Turns& turns,
                                pid_t parent, bool inPlace,
                                const std::vector<std::pair<const void*, std::size_t>>& unchanging,
                                const volatile char* keep) {
    while (!turns.go.load())
        ::usleep(100);
    std::atomic<int>& next = turns.next;
    ProcessRewind rewind;
    inPlace = inPlace && rewind.begin(parent, const_cast<const char*>(keep), unchanging);
    const int count = static_cast<int>(shots.size());
    auto send = [out](const Outcome& o) { return ::write(out, &o, sizeof o) == static_cast<ssize_t>(sizeof o); };
    for (int done = 0;; ++done) {
        const int i = next.fetch_add(1);
        if (i >= count || overBudget()) leave(0);
        const auto k = static_cast<std::size_t>(i);
        if (inPlace) {
            if (!send(tryCandidate(node, shots[k], i))) leave(1);
            // A thread started by the shot (a video being prepared) would run on through the
            // restore; every few candidates, a look that no library mapped memory of its own.
            if (!rewind.alone() || !rewind.restore() || (done % 64 == 63 && !rewind.sameMappings())) leave(3);
            continue;
        }
        const pid_t trier = ::fork();
        if (trier == 0) {
            ::alarm(120);
            leave(send(tryCandidate(node, shots[k], i)) ? 0 : 1);
        }
        int status = 0;
        while (trier > 0 && ::waitpid(trier, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

void LevelSolver::begin() {
    started_ = Clock::now();
    startedCpu_ = cpuSeconds();
    // Nothing a player does depends on what is heard: the search plays without mixing a sound.
    if (AudioSystem* audio = AudioSystem::current()) audio->setSilent(true);
#if defined(__GLIBC__)
    // A copy puts its heap back by its end and its pages: the allocator may neither map blocks
    // of its own nor give the heap's top back.
    ::mallopt(M_MMAP_MAX, 0);
    ::mallopt(M_TRIM_THRESHOLD, INT_MAX);
    // What the sound workers freed goes back now, so the copies' page maps have less to go through.
    ::malloc_trim(0);
#endif
}

LevelSolver::Result LevelSolver::solve() {
    // Sounds are still being made on other threads: they must be done before the process is copied.
    AudioClip::finishPreparing();
    begin();
    Result result;
    const bool settled = settle(60);
    const GatePoints* manager = engine_.findObjectOfType<GatePoints>();
    result.pointsNeeded = manager ? manager->pointsNeeded() : 0;
    if (!settled) {
        result.best.points = GatePoints::pointsCollected;
        result.seconds = std::chrono::duration<double>(Clock::now() - started_).count();
        return result;
    }
    frames_ = frame_;
    Node root;
    root.restAt(observe(Outcome::Kind::Rest));
    root_ = root;
    result.best = root;
    // Where things move, a player waits for the moment as often as shooting at once.
    if (settings_.waits.empty()) {
        const bool moving = engine_.findObjectOfType<PathTraveller>() || engine_.findObjectOfType<PatrolWalker>() ||
                            engine_.findObjectOfType<ShootingManager>() || engine_.findObjectOfType<JumpingEnemy>() ||
                            engine_.findObjectOfType<Hopper>() || engine_.findObjectOfType<BitingPlant>();
        settings_.waits = moving ? std::vector<double>{0, 0.75, 1.5} : std::vector<double>{0};
    }
    search(result);
    // The copies that tried the shots put themselves back after each: the solution is played
    // once more from the level's start in a copy that never did, so a drift cannot pass unseen.
    if (result.solved && settings_.rewind && ProcessRewind::supported() && !replaysToTheWin(result.best)) {
        Log::error("solver: the solution found does not win when replayed from the start; searching again, each "
                   "shot in a fresh copy of the game");
        settings_.rewind = false;
        result.solved = false;
        result.best = root_;
        search(result);
    }
    if (result.solved) shareNearby(result);
    result.candidates = candidates_;
    result.frames = frames_;
    result.seconds = std::chrono::duration<double>(Clock::now() - started_).count();
    result.cpuSeconds = cpuSeconds() - startedCpu_;
    return result;
}

void LevelSolver::search(Result& result) {
    std::vector<Shot> grid;
    std::vector<std::array<int, 3>> index; // angle, length, wait of each grid shot
    for (std::size_t w = 0; w < settings_.waits.size(); ++w)
        for (std::size_t l = 0; l < settings_.lengths.size(); ++l)
            for (std::size_t a = 0; a < settings_.angles.size(); ++a) {
                grid.push_back({settings_.angles[a], settings_.lengths[l], settings_.waits[w]});
                index.push_back({static_cast<int>(a), static_cast<int>(l), static_cast<int>(w)});
            }
    std::map<std::array<int, 3>, std::size_t> byIndex;
    for (std::size_t i = 0; i < index.size(); ++i)
        byIndex[index[i]] = i;

    const int needed = result.pointsNeeded;
    auto worse = [needed](const Node& a, const Node& b) { return score(a, needed) > score(b, needed); };
    // Best first, but every third place comes from the oldest ones waiting, so that a level whose
    // way leads away from its goal (a detour, a portal) is still searched through.
    std::vector<Node> open;
    std::deque<Node> oldest;
    std::set<long long> expanded;
    int nextId = 0, turn = 0;
    auto push = [&](Node n) {
        if (n.pass == 0) n.id = nextId++;
        oldest.push_back(n);
        open.push_back(std::move(n));
        std::push_heap(open.begin(), open.end(), worse);
    };
    auto pop = [&](Node& into) {
        const bool fromOldest = ++turn % 3 == 0;
        while (fromOldest ? !oldest.empty() : !open.empty()) {
            if (fromOldest) {
                into = std::move(oldest.front());
                oldest.pop_front();
            } else {
                std::pop_heap(open.begin(), open.end(), worse);
                into = std::move(open.back());
                open.pop_back();
            }
            if (expanded.insert(2LL * into.id + into.pass).second) return true;
        }
        return false;
    };
    push(root_);
    std::set<long long> seen{cellKey(root_.x, root_.y, root_.points)};
    // What the shots tried from `node` led to: the place again for the rest of the grid, every new
    // resting place a place to go on from, a shot into the open gate the solution.
    auto take = [&](const Node& node, const std::vector<std::size_t>& tried, const std::vector<Outcome>& got) {
        std::vector<Outcome> outcomes(grid.size());
        for (std::size_t k = 0; k < tried.size(); ++k)
            outcomes[tried[k]] = got[k];
        if (node.pass == 0) {
            Node later = node;
            later.pass = 1;
            push(std::move(later));
        }
        // Of the shots that lead to one place, take the one most of whose grid neighbours lead there
        // too: the middle of the window a player has to hit.
        std::map<long long, std::vector<std::size_t>> groups;
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            const Outcome& o = outcomes[i];
            if (!std::isfinite(o.x) || !std::isfinite(o.y) || std::fabs(o.x) > 1e6f || std::fabs(o.y) > 1e6f) continue;
            if (o.kind == Outcome::Kind::Won) groups[-1].push_back(i);
            else if (o.kind == Outcome::Kind::Rest) groups[cellKey(o.x, o.y, o.points)].push_back(i);
        }
        auto robustest = [&](const std::vector<std::size_t>& members) {
            std::set<std::size_t> in(members.begin(), members.end());
            std::size_t pick = members.front();
            int most = -1;
            for (std::size_t m : members) {
                int count = 0;
                for (int da = -1; da <= 1; ++da)
                    for (int dl = -1; dl <= 1; ++dl) {
                        auto it = byIndex.find({index[m][0] + da, index[m][1] + dl, index[m][2]});
                        if (it != byIndex.end() && in.count(it->second)) ++count;
                    }
                if (count > most) {
                    most = count;
                    pick = m;
                }
            }
            return pick;
        };
        auto child = [&](std::size_t i) {
            Node c = node;
            c.pass = 0;
            c.shots.push_back(grid[i]);
            const Outcome& pressed = outcomes[i];
            const nlohmann::json more =
                eventsOf(pressed.pressX, pressed.pressY, pressed.pressTime, {grid[i].angle, grid[i].length, 0});
            for (const auto& e : more)
                c.events.push_back(e);
            c.steps.push_back(pressed);
            c.presses.push_back(more.front()["t"].get<double>());
            c.restAt(pressed);
            return c;
        };
        if (auto won = groups.find(-1); won != groups.end()) {
            result.best = child(robustest(won->second));
            result.solved = true;
            return;
        }
        for (const auto& [key, members] : groups) {
            if (!seen.insert(key).second) continue;
            Node c = child(robustest(members));
            if (score(c, needed) < score(result.best, needed)) result.best = c;
            push(std::move(c));
        }
    };
    while ((!open.empty() || !oldest.empty()) && !overBudget() && !result.solved) {
        Node node;
        if (!pop(node) && !pop(node)) break;
        if (static_cast<int>(node.shots.size()) >= kMaxShots) continue;
        // A place is first tried with every other angle; the rest of the grid waits
        // in the queue behind it, for when the coarse shots lead nowhere better.
        std::vector<std::size_t> tried;
        std::vector<nlohmann::json> shots;
        for (std::size_t i = 0; i < grid.size(); ++i)
            if ((index[i][0] % 2 == 0) == (node.pass == 0)) {
                tried.push_back(i);
                shots.push_back({{"angle", grid[i].angle}, {"length", grid[i].length}, {"wait", grid[i].wait}});
            }
        take(node, tried, expand(node, shots));
    }
}

bool LevelSolver::replaysToTheWin(const Node& solution) {
    // Past the budget too: a solution found at its end is still checked, not thrown away.
    const Settings kept = settings_;
    settings_.rewind = false;
    settings_.budget = std::numeric_limits<double>::max() / 4;
    const std::vector<Outcome> played = expand(root_, std::vector<nlohmann::json>{solution.events});
    settings_ = kept;
    return !played.empty() && played.front().kind == Outcome::Kind::Won;
}

void LevelSolver::shareNearby(Result& result) {
    const Node& solution = result.best;
    const double da = settings_.angleTolerance, dl = settings_.lengthTolerance;
    // Every shot's neighbours at once, each from the place before it.
    std::vector<Node> froms;
    std::vector<std::vector<nlohmann::json>> lists;
    for (std::size_t i = 0; i < solution.shots.size(); ++i) {
        Node from = root_;
        for (std::size_t k = 0; k < i; ++k) {
            from.shots.push_back(solution.shots[k]);
            for (std::size_t e = 0; e < 4; ++e)
                from.events.push_back(solution.events[4 * k + e]);
            const Outcome& s = solution.steps[k];
            from.frame = s.frame;
            from.time = s.time;
            from.x = s.x;
            from.y = s.y;
            from.points = s.points;
        }
        froms.push_back(std::move(from));
        const Shot& shot = solution.shots[i];
        std::vector<nlohmann::json> nearby;
        for (double fa : {-1.0, -0.5, 0.0, 0.5, 1.0})
            for (double fl : {-1.0, -0.5, 0.0, 0.5, 1.0}) {
                if (fa == 0 && fl == 0) continue;
                nearby.push_back({{"angle", shot.angle + fa * da},
                                  {"length", std::min(5.0, shot.length * (1 + fl * dl))},
                                  {"wait", shot.wait}});
            }
        lists.push_back(std::move(nearby));
    }
    std::vector<const Node*> places;
    for (const Node& n : froms)
        places.push_back(&n);
    const std::vector<std::vector<Outcome>> got = expandMany(places, lists);
    double sum = 0;
    for (std::size_t i = 0; i < solution.shots.size(); ++i) {
        const Outcome& target = solution.steps[i];
        const bool last = i + 1 == solution.shots.size();
        int good = 0;
        for (const Outcome& o : got[i]) {
            if (o.kind == Outcome::Kind::Won) ++good;
            else if (!last && o.kind == Outcome::Kind::Rest && o.points >= target.points &&
                     std::hypot(o.x - target.x, o.y - target.y) <= 1.0f)
                ++good;
        }
        const double share = static_cast<double>(good) / static_cast<double>(lists[i].size());
        result.shares.push_back(share);
        sum += share;
    }
    result.difficulty = solution.shots.empty() ? 0 : sum / static_cast<double>(solution.shots.size());
}

LevelSolver::Result LevelSolver::assess(const nlohmann::json& events) {
    AudioClip::finishPreparing();
    begin();
    Result result;
    std::vector<std::size_t> presses;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].value("type", "") == "down") presses.push_back(i);
    InputSystem* input = engine_.system<InputSystem>();
    // The level's managers start in the first frames, long before a player's first press.
    while (input && input->scriptTime() < 0.5) {
        engine_.frame();
        ++frame_;
    }
    frames_ = frame_;
    const GatePoints* manager = engine_.findObjectOfType<GatePoints>();
    result.pointsNeeded = manager ? manager->pointsNeeded() : 0;
    root_ = Node{};
    Node& done = result.best;
    for (std::size_t i = 0; i < presses.size(); ++i) {
        const std::size_t from = presses[i], to = i + 1 < presses.size() ? presses[i + 1] : events.size();
        Node node = done;
        node.pressAt = events[from]["t"].get<double>();
        nlohmann::json shot = nlohmann::json::array();
        for (std::size_t k = from; k < to; ++k)
            shot.push_back(events[k]);
        const double px = shot.front()["x"].get<double>(), py = shot.front()["y"].get<double>();
        const auto& release = shot.back();
        const double dx = release["x"].get<double>() - px, dy = release["y"].get<double>() - py;
        std::vector<nlohmann::json> lists{shot};
        for (double fa : {-1.0, -0.5, 0.0, 0.5, 1.0})
            for (double fl : {-1.0, -0.5, 0.0, 0.5, 1.0}) {
                if (fa == 0 && fl == 0) continue;
                const double a = fa * settings_.angleTolerance * kPi / 180.0, f = 1 + fl * settings_.lengthTolerance;
                nlohmann::json moved = shot;
                for (auto& e : moved) {
                    if (e.value("type", "") == "down") continue;
                    const double vx = e["x"].get<double>() - px, vy = e["y"].get<double>() - py;
                    e["x"] = milli(px + f * (vx * std::cos(a) - vy * std::sin(a)));
                    e["y"] = milli(py + f * (vx * std::sin(a) + vy * std::cos(a)));
                }
                lists.push_back(moved);
            }
        const std::vector<Outcome> outcomes = expand(node, lists);
        const Outcome& target = outcomes.front();
        for (const auto& e : shot)
            done.events.push_back(e);
        done.shots.push_back({std::atan2(-dy, -dx) * 180.0 / kPi, std::hypot(dx, dy), 0});
        done.steps.push_back(target);
        done.presses.push_back(node.pressAt);
        done.x = target.x;
        done.y = target.y;
        done.points = target.points;
        done.distance = target.distance;
        done.time = target.time;
        const bool last = i + 1 == presses.size();
        if (target.kind == Outcome::Kind::Won) result.solved = true;
        if (target.kind != Outcome::Kind::Rest && target.kind != Outcome::Kind::Won) break;
        int good = 0;
        for (std::size_t k = 1; k < outcomes.size(); ++k) {
            const Outcome& o = outcomes[k];
            if (o.kind == Outcome::Kind::Won) ++good;
            else if (!last && target.kind == Outcome::Kind::Rest && o.kind == Outcome::Kind::Rest &&
                     o.points >= target.points && std::hypot(o.x - target.x, o.y - target.y) <= 1.0f)
                ++good;
        }
        result.shares.push_back(static_cast<double>(good) / static_cast<double>(outcomes.size() - 1));
        if (result.solved) break;
    }
    double sum = 0;
    for (double share : result.shares)
        sum += share;
    result.difficulty = result.shares.empty() ? 0 : sum / static_cast<double>(result.shares.size());
    result.candidates = candidates_;
    result.frames = frames_;
    result.seconds = std::chrono::duration<double>(Clock::now() - started_).count();
    result.cpuSeconds = cpuSeconds() - startedCpu_;
    return result;
}

nlohmann::json LevelSolver::script(const Node& node, const std::string& comment) {
    return {{"comment", comment}, {"events", node.events}};
}

bool LevelSolver::save(const nlohmann::json& script, const std::filesystem::path& file) {
    std::ostringstream text;
    text << "{\n  \"comment\": " << script.value("comment", nlohmann::json("")).dump() << ",\n  \"events\": [\n";
    const auto& events = script["events"];
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        nlohmann::ordered_json line;
        for (const char* key : {"t", "type", "x", "y", "space"})
            line[key] = e[key];
        std::string s = line.dump();
        // One space after each separator, as the hand-written scripts have.
        std::string spaced;
        bool quoted = false;
        for (char ch : s) {
            spaced += ch;
            if (ch == '"') quoted = !quoted;
            if (!quoted && (ch == ':' || ch == ',')) spaced += ' ';
        }
        text << "    " << spaced << (i + 1 < events.size() ? ",\n" : "\n");
    }
    text << "  ]\n}\n";
    if (!file.parent_path().empty()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    const std::string why = AtomicFile::write(file, text.str());
    if (!why.empty()) {
        Log::error("solver: ", file.string(), " could not be written: ", why);
        return false;
    }
    return true;
}

std::filesystem::path LevelSolver::solutionFor(const std::filesystem::path& level) {
    return std::filesystem::path(BONQUIL_SOURCE_ASSETS).parent_path() / "tests" / "data" / "levels" /
           ("solve_" + level.stem().string() + ".json");
}

int LevelSolver::run(Engine& engine, const Options& options, const std::filesystem::path& level) {
    Settings settings;
    settings.budget = static_cast<double>(options.intValue("--budget", 120));
    settings.workers = static_cast<int>(options.intValue("--workers", 0));
    const std::filesystem::path out =
        options.has("--out") ? std::filesystem::path(options.value("--out")) : solutionFor(level);
    LevelSolver solver(engine, settings);
    const bool assessing = options.has("--assess");
    Result r;
    if (assessing) {
        try {
            (void)InputScript::load(options.value("--assess")); // checked, with the file and the place
            std::ifstream in(options.value("--assess"));
            r = solver.assess(nlohmann::json::parse(in)["events"]);
        } catch (const std::exception& e) {
            std::cerr << "bonquil: --assess: " << e.what() << "\n";
            return 2;
        }
    } else {
        r = solver.solve();
    }
    const Node& n = r.best;
    auto fixed = [](double v, int digits) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.*f", digits, v);
        return std::string(buf);
    };
    for (std::size_t i = 0; i < n.shots.size(); ++i) {
        const Shot& s = n.shots[i];
        const Outcome& o = n.steps[i];
        std::cout << "shot " << i + 1 << ": launch at " << fixed(s.angle, 1) << " degrees, drag " << fixed(s.length, 2)
                  << " units, at " << fixed(n.presses[i], 2) << " s: "
                  << (o.kind == Outcome::Kind::Won ? std::string("into the open gate")
                                                   : "rests at (" + fixed(o.x, 2) + ", " + fixed(o.y, 2) + ")")
                  << ", points " << o.points << " of " << r.pointsNeeded;
        if (i < r.shares.size()) std::cout << ", nearby launches that also succeed " << fixed(r.shares[i] * 100, 0) << " %";
        std::cout << "\n";
    }
    const double fps = r.seconds > 0 ? static_cast<double>(r.frames) / r.seconds : 0;
    const std::string effort = std::to_string(r.candidates) + " candidate shots tried, " + std::to_string(r.frames) +
                               " frames simulated in " + fixed(r.seconds, 1) + " s (" + fixed(fps, 0) + " a second)";
    if (assessing) {
        std::cout << options.value("--assess") << (r.solved ? " wins " : " does not win ") << shown(level) << " in "
                  << n.shots.size() << " shots; " << effort << "; difficulty " << fixed(r.difficulty, 2) << "\n";
        return r.solved ? 0 : 1;
    }
    if (!r.solved) {
        std::cout << shown(level) << ": no solution within " << fixed(settings.budget, 0)
                  << " s; the best progress: " << n.shots.size() << " shots, points " << n.points << " of "
                  << r.pointsNeeded << ", the ball at (" << fixed(n.x, 2) << ", " << fixed(n.y, 2) << "), "
                  << fixed(n.distance, 1) << " units from "
                  << (n.points < r.pointsNeeded ? "the nearest bird or point" : "the gate") << "; " << effort << "\n";
        return 1;
    }
    const std::string comment = level.stem().string() + ": " + std::to_string(n.shots.size()) +
                                " shots found by the solver (--solve); world points: press on the ball, drag away, let go.";
    if (!save(script(n, comment), out)) return 1;
    std::cout << shown(level) << ": solved in " << n.shots.size() << " shots, " << fixed(n.time, 1)
              << " s of play; " << effort << "; difficulty " << fixed(r.difficulty, 2)
              << " (the share of launches within " << fixed(settings.angleTolerance, 0) << " degrees and "
              << fixed(settings.lengthTolerance * 100, 0) << " % of each shot that also succeed); written to "
              << shown(out) << "\n";
    return 0;
}

} // namespace bq
