// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/throttled_progress.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Checks which calls ThrottledProgress passes on to the sink it wraps. RunThreeFiles plays a run
// of three files into it, and RecordingProgress lists in order what comes out, so a very long
// interval and a zero one can be compared call by call.
class RecordingProgress : public ProgressSink
{
public:
    QStringList calls;
    void SetRange(int count) override { calls.append(QStringLiteral("range %1").arg(count)); }
    void SetText(const QString &text) override { calls.append(text); }
    void SetPosition(int position) override { calls.append(QStringLiteral("at %1").arg(position)); }
};

void RunThreeFiles(ProgressSink &sink)
{
    sink.SetRange(3);
    for (int i = 1; i <= 3; ++i) {
        sink.SetText(QStringLiteral("file %1").arg(i));
        sink.SetPosition(i);
    }
}

TEST(ThrottledProgress, ShowsTheFirstAndLastFileAndWhateverFallsDueBetween)
{
    RecordingProgress slow;
    // The interval does not run out during the test, so the position of file 1 and both calls for
    // file 2 are dropped.
    qm::common::ThrottledProgress hourly(slow, 3'600'000);
    RunThreeFiles(hourly);
    EXPECT_EQ(slow.calls, QStringList({QStringLiteral("range 3"), QStringLiteral("file 1"),
                                       QStringLiteral("file 3"), QStringLiteral("at 3")}));

    RecordingProgress every;
    // With an interval of 0 each update is due at once, and all seven calls pass.
    qm::common::ThrottledProgress always(every, 0);
    RunThreeFiles(always);
    EXPECT_EQ(every.calls,
              QStringList({QStringLiteral("range 3"), QStringLiteral("file 1"),
                           QStringLiteral("at 1"), QStringLiteral("file 2"), QStringLiteral("at 2"),
                           QStringLiteral("file 3"), QStringLiteral("at 3")}));
}

} // namespace
