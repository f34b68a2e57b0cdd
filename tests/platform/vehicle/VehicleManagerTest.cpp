#include "VehicleTestSupport.h"
#include "platform/vehicle/VehicleDashboard.h"

using namespace engine;
using namespace engine::vehicle;
using vehtest::VehicleTest;

namespace {

using VehicleManagerTest = VehicleTest;

TEST_F(VehicleManagerTest, TheActiveVehicleReadsNullOnceDestroyedAndWhileSwitchedOff) {
    EXPECT_EQ(VehicleManager::ActiveVehicle(), nullptr);
    CarController* car = Car();
    CarController* other = Car("other", {.position = Vector3(5.0f, 0.1f, 0.0f)});
    VehicleManager::SetActiveVehicle(car);
    EXPECT_EQ(VehicleManager::ActiveVehicle(), car);

    car->gameObject().SetActive(false);
    EXPECT_EQ(VehicleManager::ActiveVehicle(), nullptr);
    car->gameObject().SetActive(true);
    EXPECT_EQ(VehicleManager::ActiveVehicle(), car);
    car->SetEnabled(false);
    EXPECT_FALSE(VehicleManager::HasActiveVehicle());
    car->SetEnabled(true);

    Destroy(&car->gameObject());
    EXPECT_EQ(VehicleManager::ActiveVehicle(), car) << "destroyed at the end of the frame";
    rt->Step();
    EXPECT_EQ(VehicleManager::ActiveVehicle(), nullptr);
    EXPECT_EQ(VehicleManager::activeVehicle, nullptr);

    other->MakeActiveVehicle();
    EXPECT_EQ(VehicleManager::ActiveVehicle(), other);
    VehicleManager::ClearActiveVehicle();
    EXPECT_EQ(VehicleManager::ActiveVehicle(), nullptr);
}

TEST_F(VehicleManagerTest, ItIsReachableByNameAndResetWithTheClassState) {
    CarController* car = Car("Sedan");
    const TypeInfo& type = VehicleManager::StaticType();
    ASSERT_TRUE(type.FindField("activeVehicle")->set(nullptr, "Sedan"));
    EXPECT_EQ(VehicleManager::ActiveVehicle(), car);
    EXPECT_EQ(type.FindField("activeVehicle")->get(nullptr), "Sedan");
    EXPECT_EQ(CallClassMethod(type, "HasActiveVehicle").value, "true");
    EXPECT_FALSE(type.FindField("activeVehicle")->set(nullptr, "NoSuchCar"));

    TypeRegistry::ResetClassState();
    EXPECT_EQ(VehicleManager::ActiveVehicle(), nullptr);
    EXPECT_EQ(type.FindField("activeVehicle")->get(nullptr), "null");

    ASSERT_TRUE(CallMethod(*car, "MakeActiveVehicle").ok);
    EXPECT_EQ(VehicleManager::ActiveVehicle(), car);
}

// A stand-in for a dashboard lamp: it only notes what it is told.
class Lamp : public Component {
    ENGINE_COMPONENT(Lamp, Component)
public:
    std::string told;
    void TurnOn() { told = "on"; }
    void TurnOff() { told = "off"; }
};
ENGINE_REFLECT(Lamp) {
    ENGINE_METHOD(TurnOn);
    ENGINE_METHOD(TurnOff);
}

TEST_F(VehicleManagerTest, TheDashboardTellsItsLampsTheActiveVehiclesIndicatorState) {
    GameObject* dash = GameObject::Create("dashboard");
    auto* dashboard = dash->AddComponent<VehicleDashboard>();
    auto* left = GameObject::Create("left")->AddComponent<Lamp>();
    auto* right = GameObject::Create("right")->AddComponent<Lamp>();
    dashboard->leftIndicatorLamp = Ref<GameObject>(&left->gameObject());
    dashboard->rightIndicatorLamp = Ref<GameObject>(&right->gameObject());
    CarController* car = Car();
    car->SetIndicator(TurnIndicator::Left);
    rt->Step();
    EXPECT_EQ(left->told, "") << "no active vehicle: the lamps are told nothing";

    VehicleManager::SetActiveVehicle(car);
    rt->Step();
    EXPECT_EQ(left->told, "on");
    EXPECT_EQ(right->told, "off");
    car->SetIndicator(TurnIndicator::All);
    rt->Step();
    EXPECT_EQ(right->told, "on");
    car->IndicatorOff();
    rt->Step();
    EXPECT_EQ(left->told, "off");
    EXPECT_EQ(right->told, "off");

    // Another lamp in the left one's place is told at once; a state that holds is not told again.
    auto* spare = GameObject::Create("spare")->AddComponent<Lamp>();
    dashboard->leftIndicatorLamp = Ref<GameObject>(&spare->gameObject());
    left->told.clear();
    rt->Step();
    EXPECT_EQ(spare->told, "off");
    EXPECT_EQ(left->told, "");
}

}  // namespace
