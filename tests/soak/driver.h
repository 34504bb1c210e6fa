// SPDX-License-Identifier: MIT
// The soak's driver: a seeded random player, the real program driven beside the model, and
// what differs between them.
#pragma once

#include "events.h"
#include "model.h"
#include "support/game.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace soak {

// Picks an event among those the visible windows offer.
Event nextEvent(const Model& model, std::mt19937& rng);

struct Mismatch
{
    QString check; // what differed; a shrunk sequence must fail the same way
    QString detail;
};

struct Failure
{
    int index; // of the event after which the program differed; -1: at the start
    Mismatch mismatch;
};

struct Tally
{
    long events = 0;
    long games = 0;
    long matches = 0; // ended with a verdict
    std::set<int> windowsShown;
    std::set<QString> acts; // each kind of event, and each route taken
};

// The window object each loaded form had when last compared, and in which of its loads.
struct Identities
{
    std::array<QPointer<QWidget>, WindowCount> windows;
    std::array<int, WindowCount> loads{};
};

// One game after another: a fresh one whenever the last has ended.
class Runner
{
public:
    explicit Runner(Model::Fault fault, Tally* tally = nullptr) : fault_(fault), tally_(tally) {}
    ~Runner() { game_.reset(); }
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    std::optional<Mismatch> start() { return restart(); }
    const Model& model() const { return *model_; }
    std::optional<Mismatch> step(const Event& e);

private:
    std::optional<Mismatch> restart();
    void note(const Event& e);

    Model::Fault fault_;
    Tally* tally_;
    std::optional<Model> model_;
    std::optional<testsupport::Game> game_;
    Identities seen_;
};

std::optional<Failure> replay(const std::vector<Event>& events, Model::Fault fault);

// A failing sequence shrunk to the shortest found that fails the same check, and cut after the
// event it fails on.
std::vector<Event> shrinkFailure(std::vector<Event> events, const QString& check,
                                 Model::Fault fault, qint64 budgetMs);

} // namespace soak
