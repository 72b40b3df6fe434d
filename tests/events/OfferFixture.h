#pragma once
// What the dated offers' dialog tests share: the shop fixture (fresh game on a running stage,
// fake platform side, a layer to open dialogs on) with the application data loaded, the clock set
// to noon of a calendar day (the device date and, unless a test sets it, the platform's date),
// and readers of the award boxes a dialog shows.

#include "engine/Clock.h"
#include "engine/Widget.h"
#include "foundation/PF.h"
#include "frontend/DialogAwardBox.h"
#include "frontend/PurchaseScreens.h"
#include "frontend/ShopFixture.h"
#include "manager/TiloStage.h"
#include "testkit/Stage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tk {

// Seconds since the epoch of noon UTC of a calendar day (the tests run with TZ=UTC).
inline int64_t noon(int year, int month, int day) {
    // Days from 1970-01-01 to the date, by the civil calendar.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int mp = (month + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t days = static_cast<int64_t>(era) * 146097 + doe - 719468;
    return days * 86400 + 12 * 3600;
}

class OfferStage : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        g->of_init_app_data();
        g->of_init_model("001");
        // The wallet reaches the screens a purchase shows its result on, as at launch.
        PurchaseScreens::of_register();
    }

    // The clock at noon of that day; the platform's date follows it.
    static void on_day(int year, int month, int day) {
        eng::Clock::set(static_cast<double>(noon(year, month, day)));
    }
    // The highest opened level index becomes `index` (the levels before it opened too).
    static void open_up_to(int index) {
        for (int i = 0; i <= index && static_cast<size_t>(i) < g->stage->points.size(); ++i)
            g->stage->points[static_cast<size_t>(i)].opened = true;
    }

    // The award boxes among the node's children that are not closing, oldest first.
    static std::vector<DialogAwardBox*> award_boxes(eng::Node* parent) {
        std::vector<DialogAwardBox*> boxes;
        for (eng::Node* child : parent->children())
            if (auto* box = dynamic_cast<DialogAwardBox*>(child))
                if (!box->closing()) boxes.push_back(box);
        return boxes;
    }
    // The amount of a reward item an award box shows (0 when it shows none).
    static int32_t shows(const DialogAwardBox* box, const std::string& item) {
        const auto found = box->award_map.find(award_box_rules::type_of(item));
        return found == box->award_map.end() ? 0 : found->second.count;
    }
    static bool visible(eng::Node* root, const std::string& name) {
        eng::Node* node = PUI::of_find_by_name(root, name);
        return node != nullptr && node->visible();
    }
    static bool enabled(eng::Node* root, const std::string& name) {
        auto* widget = dynamic_cast<eng::Widget*>(PUI::of_find_by_name(root, name));
        return widget != nullptr && widget->enabled();
    }
    static std::string text(eng::Node* root, const std::string& name) {
        return PUI::of_get_string(PUI::of_find_by_name(root, name));
    }
    // A player's tap on the node of that name under root (false when it could not be tapped).
    static bool click(eng::Node* root, const std::string& name) {
        return tk::click(PUI::of_find_by_name(root, name));
    }
};

}  // namespace tk
