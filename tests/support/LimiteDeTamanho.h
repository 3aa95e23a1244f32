#pragma once

#include <csignal>
#include <sys/resource.h>

namespace testing_support {

// A file size limit stands for a full disk: the system takes part of a block and refuses the rest
// (EFBIG here, ENOSPC on a full disk). Set above the database's size, it reaches only the files
// the run writes.
// While it lives.
class LimiteDeTamanho {
public:
    explicit LimiteDeTamanho(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &anterior_);
        sinalAnterior_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = anterior_;
        limite.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteDeTamanho()
    {
        setrlimit(RLIMIT_FSIZE, &anterior_);
        std::signal(SIGXFSZ, sinalAnterior_);
    }
    LimiteDeTamanho(const LimiteDeTamanho&) = delete;
    LimiteDeTamanho& operator=(const LimiteDeTamanho&) = delete;

private:
    rlimit anterior_{};
    void (*sinalAnterior_)(int) = SIG_DFL;
};

} // namespace testing_support
