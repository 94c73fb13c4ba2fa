// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/groupcommit.h"
#include "server/healthmonitor.h"

#include <gtest/gtest.h>

#include <future>

namespace {

// A database whose answer to the monitor the test decides, and which can hang on it.
class ProbedStore : public ResultStore {
public:
    void StoreBatch(const std::vector<Submission>&) override
    {
        if (failBatches)
            throw StoreError("disk full");
    }
    std::vector<StoredResult> Best(const ResultFilter&) override { return {}; }
    long long CountMatching(const ResultFilter&) override { return 0; }
    int DeletePupil(const QString&, const QString&, const QString&) override { return 0; }
    long long Count() override { return 0; }
    bool Healthy() override
    {
        ++probes;
        if (hang)
            released.wait();
        return answer;
    }
    int SchemaVersion() override { return 2; }

    std::atomic<bool> answer{true};
    std::atomic<bool> hang{false};
    std::atomic<bool> failBatches{false};
    std::atomic<int> probes{0};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
};

void WaitForProbes(ProbedStore& store, int count)
{
    const int until = store.probes + count;
    while (store.probes < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(HealthMonitor, IsHealthyOnlyWhileTheDatabaseAnswersAndTheLastBatchWasStored)
{
    ProbedStore store;
    HealthMonitor monitor(store, std::chrono::milliseconds(5));
    WaitForProbes(store, 2);
    EXPECT_TRUE(monitor.Healthy());
    store.answer = false;
    WaitForProbes(store, 2);
    EXPECT_FALSE(monitor.Healthy());
    store.answer = true;
    WaitForProbes(store, 2);
    EXPECT_TRUE(monitor.Healthy());

    // A batch that failed (a full disk answers every question but stores nothing) counts
    // until one is stored.
    monitor.BatchStored(false);
    WaitForProbes(store, 2);
    EXPECT_FALSE(monitor.Healthy());
    monitor.BatchStored(true);
    EXPECT_TRUE(monitor.Healthy());
}

TEST(HealthMonitor, AQuestionLeftUnansweredPastItsPatienceIsNotHealthy)
{
    ProbedStore store;
    HealthMonitor monitor(store, std::chrono::milliseconds(5));
    WaitForProbes(store, 1);
    store.hang = true;
    WaitForProbes(store, 1); // now hanging inside the question
    const auto now = HealthMonitor::Clock::now();
    EXPECT_TRUE(monitor.Healthy(now));
    EXPECT_TRUE(monitor.Healthy(now + HealthMonitor::kPatience - std::chrono::milliseconds(50)));
    EXPECT_FALSE(monitor.Healthy(now + HealthMonitor::kPatience + std::chrono::milliseconds(50)));
    store.hang = false;
    store.release.set_value();
}

TEST(GroupCommitter, TellsEachOutcomeAndLogsARunOfFailuresOnce)
{
    ProbedStore store;
    std::vector<bool> outcomes;
    testing::internal::CaptureStderr();
    {
        GroupCommitter committer(store, 1000, [&](bool stored) { outcomes.push_back(stored); });
        auto storeOne = [&] {
            std::promise<bool> done;
            committer.Submit(Submission{}, [&](bool stored) { done.set_value(stored); });
            return done.get_future().get();
        };
        store.failBatches = true;
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(storeOne());
        store.failBatches = false;
        EXPECT_TRUE(storeOne());
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false, false, false, false, true}));
    EXPECT_EQ(log, "storing 1 results failed: disk full; further failures are counted until a batch is stored\n"
                   "storing results works again after 5 failed batch(es)\n");
}

} // namespace
