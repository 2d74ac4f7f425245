// The player sees when progress is not kept: a failed save, a load that fails or never answers,
// another copy holding the player folder. Through the real local game service and its files.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/frontend/SaveNoticeBar.h"
#include "services/gameservices/SaveNotices.h"
#include "tests/game/data/CloudFixture.h"

namespace vesper::test {
namespace {

struct NoticeCase {
    const char* name;
    ServiceFault::Kind load;  ///< what every load request does
    ServiceFault::Kind save;  ///< what every save request does
    double at;                ///< seconds after the start when the notice is read
    const char* shown;        ///< the notice then ("" none)
};

class SaveNoticeShows : public CloudFixture, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(SaveNoticeShows, WhenProgressIsNotKept) {
    const NoticeCase& c = GetParam();
    start();
    gs->settings.fault = [&c](std::string_view call, const std::string&) {
        ServiceFault f;
        if (call == "LoadFile") f.kind = c.load;
        if (call == "SaveFile") f.kind = c.save;
        return f;
    };
    // The data store loads as it starts, under the faults; a reward is saved once it loaded.
    w->stepSeconds(0.5f);
    store().Gold = 40;
    GoogleCloudSave::instance->AdMobSave();
    w->stepSeconds(static_cast<float>(c.at) - 0.5f);
    const SaveNoticeBar* bar = (*w)->system<SaveNoticeBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), c.shown);
    if (*c.shown) {
        ASSERT_NE(bar->object(), nullptr);
        EXPECT_GT(bar->opacity(), 0.9f);
        // Gone a few seconds later, the object kept for the next one.
        w->stepSeconds(static_cast<float>(SaveNoticeBar::kShowSeconds));
        EXPECT_EQ(bar->text(), "");
        EXPECT_FALSE(bar->object()->findChild("Box")->activeSelf());
    }
}

const NoticeCase kNoticeCases[] = {
    {"AllWellShowsNothing", ServiceFault::None, ServiceFault::None, 9.0, ""},
    {"AllWellJustAfterTheSaveShowsNothing", ServiceFault::None, ServiceFault::None, 1.0, ""},
    {"AFailedLoadIsOffline", ServiceFault::Fail, ServiceFault::None, 1.0,
     "OFFLINE - PROGRESS KEPT ON THIS DEVICE"},
    {"ALoadThatNeverAnswersIsOfflineAtItsTimer", ServiceFault::Never, ServiceFault::None, 8.6,
     "OFFLINE - PROGRESS KEPT ON THIS DEVICE"},
    {"NoAnswerIsNoNoticeBeforeTheTimer", ServiceFault::Never, ServiceFault::None, 7.5, ""},
    {"AFailedSaveWillRetry", ServiceFault::None, ServiceFault::Fail, 1.0, "NOT SAVED - WILL RETRY"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SaveNoticeShows, ::testing::ValuesIn(kNoticeCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CloudFixture, ASecondCopySaysSoAndKeepsSayingItForItsSaves) {
    // The first copy: a game service holding the player folder.
    Options o;
    o.dataDir = dir.path();
    o.player = "alice";
    TestWorld first(o);
    first->system<LocalGameServices>()->LoadFile("Gold", {});
    first.stepSeconds(0.5f);

    start();  // the second copy, on the same folder
    w->stepSeconds(0.5f);
    const SaveNoticeBar* bar = (*w)->system<SaveNoticeBar>();
    EXPECT_EQ(bar->text(), "ANOTHER COPY IS RUNNING - NOT SAVING");
    w->stepSeconds(12.0f);
    EXPECT_EQ(bar->text(), "");
    store().Gold = 40;
    GoogleCloudSave::instance->AdMobSave();
    w->stepSeconds(0.5f);
    EXPECT_EQ(bar->text(), "ANOTHER COPY IS RUNNING - NOT SAVING") << "not a retry: it never saves";
    w.reset();  // before the first copy goes
}

TEST_F(CloudFixture, TheNoticeSitsInsideTheSafeAreaAboveTheHudAndBelowTheOptionsMenu) {
    start();
    ASSERT_TRUE(w->loadScene("Stage1"));
    postSaveNotice(w->world(), SaveNotice::Offline);
    w->step(2);
    const SaveNoticeBar* bar = (*w)->system<SaveNoticeBar>();
    ASSERT_NE(bar->object(), nullptr);
    const int order = bar->object()->getComponent<Canvas>()->sortOrder;
    EXPECT_GT(order, w->find("HUD")->getComponent<Canvas>()->sortOrder);
    EXPECT_GT(order, w->find("WinBoard")->getComponent<Canvas>()->sortOrder);
    GameObject* options = nullptr;
    w->world().forEachObject([&](GameObject& o) {
        if (!options && o.name() == "OptionMenu") options = &o;
    });
    ASSERT_NE(options, nullptr);
    EXPECT_LT(order, options->getComponent<Canvas>()->sortOrder);

    const Rect box = bar->object()->findChild("Box")->getComponent<RectTransform>()->screenRect();
    const Rect safe = (*w)->system<UISystem>()->safeArea();
    EXPECT_GE(box.x, safe.x);
    EXPECT_LE(box.x + box.w, safe.x + safe.w);
    EXPECT_GE(box.y, safe.y);
    EXPECT_LE(box.y + box.h, safe.y + safe.h);

    // Kept across loads: the lobby still shows it.
    ASSERT_TRUE(w->loadScene("Lobby"));
    w->step(1);
    EXPECT_EQ(bar->text(), "OFFLINE - PROGRESS KEPT ON THIS DEVICE");
}

}  // namespace
}  // namespace vesper::test
