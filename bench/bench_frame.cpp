// One engine frame over 10,000 components with an empty Update, against a plain loop of 10,000
// virtual calls on separately allocated objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace {

constexpr int kCount = 10000;

class EmptyUpdate : public engine::Component {
    ENGINE_COMPONENT(EmptyUpdate, engine::Component)
public:
    void Update() override {}
};
ENGINE_REFLECT(EmptyUpdate) {}

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
// Out of line and with two implementations, so the calls stay real virtual calls; the payload
// gives the objects the size of a small component.
struct PlainEmpty : PlainBase {
    [[gnu::noinline]] void Update() override {}
    char payload[48] = {};
};
struct PlainOther : PlainBase {
    [[gnu::noinline]] void Update() override { benchmark::ClobberMemory(); }
};

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kCount; ++i) objects.push_back(std::make_unique<PlainEmpty>());
    objects.push_back(std::make_unique<PlainOther>());
    std::vector<PlainBase*> list;
    for (int i = 0; i < kCount; ++i) list.push_back(objects[static_cast<std::size_t>(i)].get());
    benchmark::DoNotOptimize(list.data());
    for (auto _ : state) {
        for (PlainBase* o : list) o->Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_EngineFrame(benchmark::State& state) {
    engine::Runtime rt;
    for (int i = 0; i < kCount; ++i) engine::GameObject::Create("o")->AddComponent<EmptyUpdate>();
    rt.Step();  // runs every Start once
    for (auto _ : state) {
        rt.Step();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EngineFrame);

}  // namespace

BENCHMARK_MAIN();
