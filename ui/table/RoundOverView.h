#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/core/Subscription.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "server/data/RoundOverData.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace Tessary::UI {

class HandView;
class UserView;

// The statistics of a finished round: a title with the round number, each seat's round and total
// score with its hand face up, and in two- and three-player games the tiles left in the boneyard.
// Before that it can throw the tiles of the table and the hands off the screen and wait two
// seconds. Its SpawnPositionContainer is where the table and the hands park the tile views they
// clear, and the point the thrown tiles fly towards. It owns its statistics routine; the views it
// fills are the scene's. Owned by its GameObject; main thread only.
class RoundOverView : public Common::GUI::BaseTargetViewer<std::shared_ptr<Server::RoundOverData>> {
public:
    // Seconds the thrown tiles fly before they are destroyed.
    static constexpr float DominoTilesFlyAwayTime = 1.3f;
    // Seconds the statistics wait for the thrown tiles.
    static constexpr double STATISTICS_DELAY = 2.0;
    // The name of the scene object thrown tiles fly under, and the tags of the tiles thrown.
    static constexpr const char* DESTROY_CONTAINER = "DestroyContainer";
    static constexpr const char* HAND_TILE_TAG = "Domino Tile";
    static constexpr const char* TABLE_TILE_TAG = "Domino Table Tile";

    engine::Ptr<engine::Text> roundOverText;
    // The statistics seats: seat i shows gameData.players[i].
    std::vector<engine::Ptr<UserView>> userViews;
    std::vector<engine::Ptr<engine::Text>> roundScores;
    std::vector<engine::Ptr<engine::Text>> totalScores;
    // The words before and after the round number in the title, by text id.
    std::string _roundLocalizationId = "ID_ROUND";
    std::string _statsLocalizationId = "ID_STATISTICS";
    engine::Ptr<engine::Text> tilesAmount;
    engine::Ptr<HandView> boneyardTiles;
    // Shown for two and three players.
    engine::Ptr<engine::GameObject> boneyardRoot;
    // Where cleared tile views wait, and the point thrown tiles fly towards.
    engine::Ptr<engine::GameObject> SpawnPositionContainer;

    // SpawnPositionContainer of the live view: none until a round-over view is created, and again
    // once it is destroyed.
    static engine::Ptr<engine::GameObject>& SpawnContainer();
    // The live round-over view, published and let go with SpawnContainer.
    static engine::Ptr<RoundOverView>& roundOverView();
    // Raised when a round's statistics are filled: the hands, the boneyard and the tile holders
    // reset for the next round. Emptied when the view is destroyed (its scene unloads).
    static engine::Signal<>& RoundOver();

    // Whether `tile` is being thrown off the screen (it waits under the destroy container for
    // its end): whoever clears tiles leaves such a one where it flies.
    static bool FlyingAway(const engine::GameObject& tile);

    using BaseTargetViewer::Show;
    // Holds the data, throws the tiles away when its playAnimation is set, and starts the
    // statistics routine (which, without the animation, fills and shows the panel at once).
    void Show(std::shared_ptr<Server::RoundOverData> data) override;
    // Stops the running statistics routine (nothing once the view is destroyed).
    void Dispose();
    // Throws every hand and table tile view that is not a template off the screen, each
    // destroyed DominoTilesFlyAwayTime later.
    void DominoTilesFlyAway();
    // Sends one tile view under the destroy container (where it stands) flying towards 1.4
    // times the world point of SpawnPositionContainer, turning as it goes.
    void SetTileDestination(engine::GameObject& tile);
    // Does nothing (a scene button of its own).
    void NextRoundPressed() {}

    // The statistics routine: waits for the thrown tiles when the data asks for the animation,
    // then fills and shows the panel and raises RoundOver.
    engine::Routine StatisticsRoutine(std::shared_ptr<Server::RoundOverData> data);
    // The title: "<round word> <number> <statistics word in lower case>".
    std::string Title(int round) const;
    // The round score of `player`: the round's score when a winner is the player (or, at four,
    // the player's partner), else "0".
    static std::string RoundScore(const Server::RoundOverData& data, const ::Server::Data::Player& player);
    // The total score of `player`: its score, a blank, and "(memoryScore)" when above 0.
    static std::string TotalScore(const ::Server::Data::Player& player);

    bool IsDestroyed() const { return isDestroyed; }
    // Whether the statistics routine is still running.
    bool Running() const { return roundOverTimer.Active(); }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void FillStatistics(const Server::RoundOverData& data);
    void FillBoneyard(const Server::RoundOverData& data, std::size_t players);

    // The running statistics routine (the component stops it when disabled or destroyed).
    engine::TaskHandle roundOverTimer;
    bool isDestroyed = false;
};

}  // namespace Tessary::UI
