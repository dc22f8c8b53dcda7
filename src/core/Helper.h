// Small utilities the screens share: finding a named descendant, a real-time countdown shown
// in a text, and the progress effects that daily rewards grant.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/services/Clock.h"

namespace iron {

class GameObject;
class Script;
class Text;

class Helper {
 public:
  // `parent` itself or its first descendant, inactive ones included, in depth-first order,
  // whose name is exactly `name`; null when there is none.
  static GameObject* FindChild(const GameObject* parent, std::string_view name);

  // Runs on `instance` a countdown of `totalCountdownDurationInMinutes` (whole minutes) from
  // `countdownStartTime` (local time) in real time, whatever the time scale: once a second the
  // text shows `stringToConcat` with "{0}" replaced by the time left as hours:minutes:seconds
  // without leading zeros; at the end `onCountdownEnd` is called. Stop it through the handle
  // or by stopping the instance's sequences.
  static CoroutineHandle StartRealtimeCountdown(Script& instance,
                                                const DateTime& countdownStartTime,
                                                float totalCountdownDurationInMinutes,
                                                std::string stringToConcat, Ref<Text> countdownUi,
                                                std::function<void()> onCountdownEnd = {});
  // The same from a saved date-time text; text that does not parse counts as the earliest
  // date-time, so the countdown is over at once.
  static CoroutineHandle StartRealtimeCountdown(Script& instance,
                                                std::string_view countdownStartTime,
                                                float totalCountdownDurationInMinutes,
                                                std::string stringToConcat, Ref<Text> countdownUi,
                                                std::function<void()> onCountdownEnd = {});
  // "{0}" in `pattern` replaced by the hours (0-23), minutes and seconds of `wholeSeconds`.
  static std::string CountdownText(std::string_view pattern, std::int64_t wholeSeconds);

  // Progress effects; each saves at once. A character index the record does not hold is
  // logged and changes nothing.
  static void UnlockCurrentPlayer(int index);
  static void Remove_Ads();
  static void UnlockEverything();
};

}  // namespace iron
