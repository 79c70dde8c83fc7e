#pragma once
#include <optional>

#include "platform/async/Task.h"

namespace hitch {

struct PersistenceData;

/// When the game asks for a rating: first after the fifth won level; after a cancel or a
/// rating of three stars or fewer, again once twenty more levels are won, three times at
/// most; never again after four or five stars. It asks only between levels, once the
/// victory form has closed and before the next level loads.
class AppScorePrompt {
public:
    static constexpr int FirstAskWins = 5;      ///< levels won before the first ask
    static constexpr int WinsBetweenAsks = 20;  ///< levels won between two asks
    static constexpr int MaxAskTimes = 3;

    /// Whether a player with `wins` levels won and this record is due to be asked.
    static bool IsDue(const PersistenceData& data, int wins);
    /// Notes an ask in the record (before the form shows, so a quit counts as asked).
    static void RecordAsked(PersistenceData& data, int wins);
    /// Notes the answer: stars submitted, or nothing for a cancel.
    static void RecordAnswer(PersistenceData& data, std::optional<int> stars);

    /// After a won level: when due, opens the rating form and completes once it has closed;
    /// otherwise completes at once. Needs the game data system; without one it does nothing.
    static platform::Task<void> AskIfDueAsync();
};

}  // namespace hitch
