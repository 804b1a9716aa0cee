// Entry point in the page: the game starts, and the browser drives it from then on.
#include "app/zor_application.h"
#include "media/art.h"
#include "platform/os/paths.h"
#include "platform/os/settings_store.h"
#include "platform/web/page_storage.h"
#include "platform/web/web_host.h"
#include "records/settings.h"

int main() {
    zor::title_art();  // before the first frame, which shows them
    // The game outlives main(): the page's animation frames drive it.
    static zor::ZorApplication app;
    zor::SettingsStore::after_each_save(zor::sync_page_storage);
    zor::PageOptions options;
    options.program_folder = zor::data_folder("music1.mid");
    options.seed = zor::seed_in_page_address();
    options.merge_stored = [](zor::SettingsStore& store) {
        zor::SaveSettings(app.shared(), store);
    };
    options.store_place = [](zor::Language language) -> std::string {
        return language == zor::Language::English ? "in this browser, in this page's site data"
                                                  : "このブラウザの、このページのサイトデータの中";
    };
    return zor::start_page(app, options);
}
