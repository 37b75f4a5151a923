// Inputs handed to a command's modal picks of the display server, each when a pick waits for it:
// from the view's pick-wait hook, after the events posted by then have been delivered (the prompt
// bar taking room from the view, the notice of the pick before), so that a click is worked out on
// the view the pick searches. Nothing here depends on how long anything takes: an input never
// arrives before its pick is up, and a pick left waiting with no input to give is ended with Esc
// and fails the test instead of hanging it.
#pragma once

#include "app/vekview.h"
#include "app/vekview_hooks.h"

#include <QCoreApplication>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace frametest {

class PickInputs {
public:
    // One input, and how to see that the pick took it (checked when a pick waits next; empty:
    // always taken).
    struct Step {
        std::function<void()> act;
        std::function<bool()> taken;
    };

    PickInputs() = default;
    ~PickInputs() { Stop(); }
    PickInputs(const PickInputs&) = delete;
    PickInputs& operator=(const PickInputs&) = delete;

    // The inputs for the picks that wait from now on, one a pick.
    void Give(std::vector<std::function<void()>> acts)
    {
        std::vector<Step> steps;
        for (auto& act : acts)
            steps.push_back({ std::move(act), {} });
        GiveInTurn(std::move(steps));
    }
    // The same with a check per input: an input the pick did not take is given again when the
    // pick waits once more (twice at most), then the command is ended with Esc.
    void GiveInTurn(std::vector<Step> steps)
    {
        m_steps = std::move(steps);
        m_next = 0;
        m_tries = 0;
        m_acted = false;
        m_abandoned = false;
        g_onPickWait = [this](CVekView& view) { OnWait(view); };
        m_installed = true;
    }
    // Forgets the inputs left; picks that wait afterwards are not answered.
    void Stop()
    {
        if (m_installed)
            g_onPickWait = nullptr;
        m_installed = false;
        m_steps.clear();
    }
    // The inputs not given yet.
    size_t Left() const { return m_steps.size() - std::min(m_steps.size(), m_next + (m_acted ? 1 : 0)); }

private:
    void OnWait(CVekView& view)
    {
        const int wait = ++m_waits;
        // The events that came before the wait (the prompt window shown, the notices of the last
        // pick), handled without waiting for more.
        QCoreApplication::processEvents();
        // A pick begun by those events waited and was answered inside; the pick of this call asks
        // again if it still waits.
        if (wait != m_waits)
            return;
        if (m_acted) {
            m_acted = false;
            const Step& done = m_steps[m_next];
            if (!done.taken || done.taken()) {
                ++m_next;
                m_tries = 0;
            } else if (++m_tries > 2) {
                Abandon(view, "pick input " + std::to_string(m_next + 1) + " was not taken");
                return;
            }
        }
        if (m_next >= m_steps.size()) {
            Abandon(view, "a pick waits with no input left to give (" + std::to_string(m_steps.size()) + " given)");
            return;
        }
        m_acted = true;
        m_steps[m_next].act();
    }
    void Abandon(CVekView& view, const std::string& why)
    {
        if (!m_abandoned)
            ADD_FAILURE() << why;
        m_abandoned = true;
        m_steps.clear();
        m_next = 0;
        m_acted = false;
        view.OnKeyDown(27);
    }

    std::vector<Step> m_steps;
    size_t m_next = 0;
    int m_tries = 0;
    int m_waits = 0;
    bool m_acted = false;
    bool m_abandoned = false;
    bool m_installed = false;
};

} // namespace frametest
