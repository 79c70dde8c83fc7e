#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace hitch::platform {

class FieldReader;

/// Base of every loaded asset (settings records, raw data, object templates). Assets are
/// engine objects so that `Ref` tests and "is it destroyed" checks work on them; they are
/// owned by shared pointers held by the asset cache and the resource service.
class Asset : public Object {
public:
    /// Asset path it was loaded from ("Assets/Game/Setting/GameSetting.asset"); empty for
    /// assets made in code.
    const std::string& AssetPath() const { return assetPath_; }
    void SetAssetPath(std::string path) { assetPath_ = std::move(path); }

protected:
    void OnDestroyRequested() override { MarkDestroyed(); }

private:
    std::string assetPath_;
};

/// Raw bytes of a data file (tables are `.bytes` files).
class TextAsset final : public Asset {
public:
    TextAsset() = default;
    explicit TextAsset(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::string_view Text() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }

private:
    std::vector<uint8_t> bytes_;
};

/// A settings record read from a `.asset` file. Derived records give every field its default
/// as an initialiser and read the members present in the file; missing members keep them.
class SettingsAsset : public Asset {
public:
    virtual void Read(FieldReader& reader) = 0;
};

/// An object template (`.prefab`): the parsed document, instantiated by ObjectLoader.
class PrefabAsset final : public Asset {
public:
    explicit PrefabAsset(nlohmann::json document);
    ~PrefabAsset() override;
    const nlohmann::json& Document() const { return *document_; }

private:
    std::unique_ptr<const nlohmann::json> document_;  // by pointer: this header only declares the type
};

}  // namespace hitch::platform
