// A main view over the fake display server for the pick-table tests: the rows a test replaces are
// given back when it ends, and picks are posted as the server reports them.
#pragma once

#include "fake_server.h"
#include "view_test_support.h"

#include "app/cmdlock_dispatch.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace viewtest {

class PickViewFixture : public G2Fixture {
protected:
    // The rows of these codes are kept to be given back.
    explicit PickViewFixture(std::initializer_list<int32_t> replacedCodes = {})
    {
        for (int32_t code : replacedCodes)
            SaveRow(code);
    }
    ~PickViewFixture() override
    {
        view.reset();
        // The rows the test replaced come back; the others go.
        for (auto it = savedRows.rbegin(); it != savedRows.rend(); ++it) {
            if (it->second)
                RegisterPickOperation(*it->second);
            else
                UnregisterPickOperation(it->first);
        }
    }
    // Keeps the row of the code as it is now, once, before the test replaces it.
    void SaveRow(int32_t code)
    {
        for (const auto& saved : savedRows) {
            if (saved.first == code)
                return;
        }
        const PickOperation* row = FindPickOperation(code);
        savedRows.emplace_back(code, row ? std::optional<PickOperation>(*row) : std::nullopt);
    }
    // Registers a row of the test's own.
    void Register(PickOperation op)
    {
        SaveRow(op.code);
        RegisterPickOperation(std::move(op));
    }
    // The view over the fake server, set up as the frame does; the messages so far forgotten.
    void OpenView()
    {
        view = std::make_unique<CVekView>(&doc, nullptr);
        view->m_cfgPath = vektest::Home() / "vek.cfg";
        view->OnInitialUpdate();
        ui.ClearEvents();
    }
    // A pick as the server reports it: posted to the view, then handled by its event loop.
    void Post(uint32_t handle, int type = 0)
    {
        view->HostWindow()->PostMessage(WM_DRAW_PICKED, handle, type);
        QCoreApplication::processEvents();
    }

    FakeDrawServer server;
    FakeServerRegistration registration { server };
    std::unique_ptr<CVekView> view;

private:
    std::vector<std::pair<int32_t, std::optional<PickOperation>>> savedRows;
};

} // namespace viewtest
