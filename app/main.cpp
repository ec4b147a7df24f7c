#include <memory>

#include "app/StandInDelegate.h"
#include "platform/uikit/ApplicationMain.h"

int main(int argc, char** argv) {
    platform::ApplicationMain::RegisterDelegate(app::StandInDelegate::ClassName,
                                                [] { return std::make_shared<app::StandInDelegate>(); });
    return platform::ApplicationMain::Run(argc, argv, app::StandInDelegate::ClassName);
}
