// The driver's `dump`: one JSON object with what the logic changed, on one line.
#pragma once

#include <string>

namespace zor {

class Application;
class HeadlessMediaEngine;
class Host;

// Takes the messages and the cues since the last dump.
std::string dump(Host& host, const Application& app, HeadlessMediaEngine& media, double t_ms);

}  // namespace zor
