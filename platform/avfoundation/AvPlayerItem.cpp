/*
 * Opens the decoder while making the item and keeps a MediaError as text, so a failed open still
 * returns an item.
 */
#include "platform/avfoundation/AvPlayerItem.h"

namespace platform {

std::shared_ptr<AvPlayerItem> AvPlayerItem::PlayerItemWithPath(const std::string& path) {
    auto item = std::make_shared<AvPlayerItem>();
    item->path_ = path;
    try {
        item->decoder_ = std::make_unique<AvAudioDecoder>(path);
    } catch (const MediaError& e) {
        item->error_ = e.what();
    }
    return item;
}

}  // namespace platform
