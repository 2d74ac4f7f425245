#pragma once
// The hard medals of a stage, from a hard clear's time t against the stage's author time T
// (`Stagedata.AuthorTime`, the committed expert clear): AUTHOR at or under T, GOLD within 10 %
// of it, SILVER within 25 %, BRONZE for any other hard clear. A stage without an author time
// gives BRONZE to every clear; no clear (t = 0, as a best time that was never set) gives none.
namespace vesper {

enum class Medal { None, Bronze, Silver, Gold, Author };

Medal medalFor(float time, float authorTime);
/// "AUTHOR", "GOLD", "SILVER", "BRONZE"; "" for none.
const char* medalName(Medal medal);
/// The next better medal and the time that earns it (0 for BRONZE, which any hard clear earns);
/// None for AUTHOR, the best, and for every medal when the stage has no author time.
Medal nextMedal(Medal medal, float authorTime, float& time);

}  // namespace vesper
