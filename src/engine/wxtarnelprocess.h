#ifndef VX_ENGINE_WXTARNELPROCESS_H
#define VX_ENGINE_WXTARNELPROCESS_H

// The watcher of the old launch method: the toolkit starts the engine and tells this
// object when it has ended.

#include "engine/tarnelprocess.h"

#include <wx/process.h>

#include <memory>

class wxTarnelProcess : public wxProcess
{
public:
    explicit wxTarnelProcess(std::shared_ptr<TarnelExitTarget> target);
    ~wxTarnelProcess() override;

    // Posts the end and deletes this watcher.
    void OnTerminate(int pid, int status) override;

private:
    std::shared_ptr<TarnelExitTarget> m_target;
};

#endif
