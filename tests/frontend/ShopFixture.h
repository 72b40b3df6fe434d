#pragma once
// A fresh game on a running stage for the shop and reward dialogs: the game stage's manager,
// the fake platform side installed (purchase and video results come back through the game's
// native entry points on the next frame), the engine's view (for the on-screen keyboard), the
// atlases the home screen preloads (the top bar inside a dialog draws from them), a layer on the
// stage to open dialogs on, and readers of what went to the platform side.

#include "engine/AssetPolicy.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Journal.h"
#include "engine/Layer.h"
#include "engine/LayoutLoader.h"
#include "engine/View.h"
#include "foundation/DialogListener.h"
#include "foundation/DialogPub.h"
#include "foundation/PUI.h"
#include "foundation/TiloApplication.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "platform/FakeOrvelPub.h"
#include "platform/Host.h"
#include "platform/Registry.h"
#include "support/GameLibrary.h"
#include "support/GameStage.h"
#include "testkit/Stage.h"

#include <string>
#include <utility>
#include <vector>

namespace tk {

// An owner that closes a non-null sender first, as every receiver does, and notes what it got.
class ClosingOwner : public DialogListener {
public:
    void doDialogAction(DialogPub* dialog, DialogAction action) override {
        if (dialog != nullptr) dialog->of_close_dialog();
        received.emplace_back(dialog, action);
    }
    std::vector<DialogAction> actions() const {
        std::vector<DialogAction> codes;
        for (const auto& one : received) codes.push_back(one.second);
        return codes;
    }
    std::vector<std::pair<DialogPub*, DialogAction>> received;
};

class ShopFixture : public GameStage {
protected:
    void SetUp() override {
        GameStage::SetUp();
        platform.install();  // the fresh start cleared the platform side
        eng::Director::instance()->set_view(eng::View::create("tilo"));
        for (const char* atlas : {"tex/ui_map", "tex/ui_coin", "tex/ui_treasure,e"})
            PUI::of_add_cache(atlas);
        layer_ = eng::Layer::create();
        scene()->add_child(layer_);
    }
    // Every layout, effect and sound the dialogs asked for is among the bundled assets.
    void TearDown() override {
        EXPECT_EQ(eng::AssetPolicy::missing(), std::vector<std::string>{});
        GameStage::TearDown();
    }

    // The names a bundled layout lacks.
    static std::vector<std::string> missing_nodes(const std::string& layout,
                                                  const std::vector<std::string>& names) {
        eng::Retained<eng::Node> root(eng::LayoutLoader::create_node(layout));
        std::vector<std::string> lacking;
        for (const std::string& name : names)
            if (PUI::of_find_by_name(root.get(), name) == nullptr) lacking.push_back(name);
        return lacking;
    }

    static plat::NativeLibrary game_library() { return tk::game_library(); }

    eng::Layer* layer() const { return layer_; }
    TiloMagic& wallet() { return *g->magic; }

    // The payloads of the in-house analytics records with this code, oldest first.
    static std::vector<std::string> records(const std::string& code) {
        std::vector<std::string> payloads;
        for (const auto& call : plat::Registry::calls_of("of_SarvoAnalysis_more_log")) {
            if (call.args.size() == 2 && call.args[0].text == code)
                payloads.push_back(call.args[1].text);
        }
        return payloads;
    }
    static std::string last_record(const std::string& code) {
        const std::vector<std::string> all = records(code);
        return all.empty() ? "" : all.back();
    }
    // Plays of a sound effect in the journal.
    static int sounds(const std::string& path) {
        int n = 0;
        for (const std::string& text : eng::Journal::texts("sound"))
            if (text == "play " + path) ++n;
        return n;
    }
    // The product ids the game asked the store for, oldest first.
    static std::vector<std::string> store_requests() {
        std::vector<std::string> ids;
        for (const auto& call : plat::Registry::calls_of("of_money_buy1"))
            if (!call.args.empty()) ids.push_back(call.args[0].text);
        return ids;
    }
    static std::string product_of(int row) { return g->magic->buy_points[row].product_id; }

    plat::Host host{game_library()};
    plat::FakeOrvelPub& platform = host.platform();

private:
    eng::Layer* layer_ = nullptr;
};

}  // namespace tk
