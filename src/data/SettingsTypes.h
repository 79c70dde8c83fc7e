#pragma once

namespace hitch {

/// Registers every settings record class with the asset database, so that a settings file
/// naming its class in "$type" loads as that class whichever class was asked for.
void RegisterSettingsTypes();

}  // namespace hitch
