#pragma once

#include <string>
#include <string_view>

#include "core/update/res_update_state.h"
#include "platform/crypto/signature.h"
#include "platform/util/format.h"
#include "platform/util/scramble.h"
#include "support/http_server.h"
#include "support/package_maker.h"

namespace stage {

/// A resource server's folder signed as `stage-pack patch` signs it, with a key made for the test.
struct SignedUpdates {
    SigningKey key = MakeSigningKey();

    /// Gives the package the key's public half, in its project.json.
    void AddKey(PackageMaker& maker) const {
        maker.Add("project.json", Format(R"({{"updateKey": "{0}"}})", key.publicKey));
    }
    /// Serves the list (plain JSON, scrambled here) at `folder` + "res_list.json", with its signature beside it.
    void ServeList(TestHttpServer& server, const std::string& folder, std::string_view json) const {
        const std::string list = Scramble(std::string(json));
        server.Serve(folder + "res_list.json", list);
        server.Serve(folder + std::string(RES_LIST_SIGNATURE), Sign(key.privatePem, list) + "\n");
    }
};

}  // namespace stage
