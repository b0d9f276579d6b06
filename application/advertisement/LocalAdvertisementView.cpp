#include "application/advertisement/LocalAdvertisementView.h"

namespace Tessary::Application {
namespace {

engine::Ptr<engine::GameObject> Root(const char* name) {
    auto* root = engine::GameObject::Create(name);
    engine::GameObject::DontDestroyOnLoad(root);
    return root;
}

}  // namespace

engine::Ptr<engine::GameObject> LocalAdvertisementView::Banner(glm::vec2) { return Root("AdvertisementBanner"); }

engine::Ptr<engine::GameObject> LocalAdvertisementView::Interstitial(std::function<void()>) {
    return Root("AdvertisementInterstitial");
}

engine::Ptr<engine::GameObject> LocalAdvertisementView::RewardedVideo(double) { return Root("AdvertisementRewardedVideo"); }

}  // namespace Tessary::Application
