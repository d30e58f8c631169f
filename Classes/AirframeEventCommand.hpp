/*
 * Models script commands as a small class family: the base carries the fields that all commands
 * share, and each subclass adds its own payload. Loading starts from a numeric code, which
 * createWithType maps to a subclass; getCommandType gives the same code back, so code holding a
 * base pointer knows which subclass to cast to. Commands that need a single operand share one
 * template, and the others have a class of their own. None of the classes checks its payload.
 */
#pragma once
// The commands of an enemy event script: a common head (duration, relative)
// and one subclass per type code of the level file. The game reads and keeps
// them with the placement but runs none. Owned by their AirframeEvent.
#include <string>

#include "AirframeEventOperand.hpp"
#include "engine/base/Ref.hpp"

class AirframeEventCommand : public vx::Ref {
public:
    // The type codes under which the level file stores the commands.
    enum Type {
        // These numbers are part of the file format: renumbering them would make existing levels
        // load as other commands. A new type needs a new number, a case in createWithType and a
        // larger kTypeCount.
        kMove = 0,
        kTrace = 1,
        kScale = 2,
        kOpacity = 3,
        kRotate = 4,
        kShoot = 5,
        kVariable = 6,
        kCustom = 7,
    };
    // One more than the highest code, 7, which holds only while the codes run from 0 without gaps.
    static constexpr int kTypeCount = 8;

    // A new command of that type code, or null for a code outside 0 to 7.
    static AirframeEventCommand* createWithType(int commandType);

    virtual bool init() { return true; }
    // Pure virtual, so a bare command without a type cannot be created.
    virtual int getCommandType() const = 0;

    bool getRelative() const { return m_relative; }
    void setRelative(bool relative) { m_relative = relative; }
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }

protected:
    AirframeEventCommand() = default;
    // Protected, so a command goes away through its reference count and not through a direct
    // delete.
    ~AirframeEventCommand() override = default;

private:
    bool m_relative = false;
    float m_duration = 0.0f;
};

// A command whose payload is one operand.
template <int Code>
class AirframeEventCommandOperand : public AirframeEventCommand {
public:
    // The class name here means this instantiation, so AirframeEventCommandScale::create() makes
    // an AirframeEventCommandOperand<2>. Each code gives a distinct type: a scale command cannot
    // be cast to a rotate command although both hold the same fields.
    static AirframeEventCommandOperand* create() { return vx::createAutoreleased<AirframeEventCommandOperand>(); }
    // The code is fixed by the type and takes no storage, so it cannot drift from the class: the
    // opacity command answers 3 for its whole life.
    int getCommandType() const override { return Code; }

    const AirframeEventOperand& getOperand() const { return m_operand; }
    void setOperand(const AirframeEventOperand& operand) { m_operand = operand; }

    AirframeEventCommandOperand() = default;

protected:
    ~AirframeEventCommandOperand() override = default;

private:
    AirframeEventOperand m_operand;
};

using AirframeEventCommandScale = AirframeEventCommandOperand<AirframeEventCommand::kScale>;
using AirframeEventCommandOpacity = AirframeEventCommandOperand<AirframeEventCommand::kOpacity>;
using AirframeEventCommandRotate = AirframeEventCommandOperand<AirframeEventCommand::kRotate>;
using AirframeEventCommandVariable = AirframeEventCommandOperand<AirframeEventCommand::kVariable>;

// Has its own class because it needs two operands, one for each axis, where the template holds
// one. Each operand has its own data and value type, so the axes can differ in kind.
class AirframeEventCommandMove : public AirframeEventCommand {
public:
    static AirframeEventCommandMove* create() { return vx::createAutoreleased<AirframeEventCommandMove>(); }
    int getCommandType() const override { return kMove; }

    const AirframeEventOperand& getOperandX() const { return m_operandX; }
    void setOperandX(const AirframeEventOperand& operand) { m_operandX = operand; }
    const AirframeEventOperand& getOperandY() const { return m_operandY; }
    void setOperandY(const AirframeEventOperand& operand) { m_operandY = operand; }

    AirframeEventCommandMove() = default;

protected:
    ~AirframeEventCommandMove() override = default;

private:
    AirframeEventOperand m_operandX;
    AirframeEventOperand m_operandY;
};

// Refers to a trace by two strings, group and name, and holds no pointer to it; an unknown name
// therefore goes unnoticed here.
class AirframeEventCommandTrace : public AirframeEventCommand {
public:
    static AirframeEventCommandTrace* create() { return vx::createAutoreleased<AirframeEventCommandTrace>(); }
    int getCommandType() const override { return kTrace; }

    const std::string& getTraceGroupName() const { return m_traceGroupName; }
    void setTraceGroupName(const std::string& name) { m_traceGroupName = name; }
    const std::string& getTraceName() const { return m_traceName; }
    void setTraceName(const std::string& name) { m_traceName = name; }

    AirframeEventCommandTrace() = default;

protected:
    ~AirframeEventCommandTrace() override = default;

private:
    std::string m_traceGroupName;
    std::string m_traceName;
};

// Keeps the bullet as a name only, so nothing is looked up when the command is loaded.
class AirframeEventCommandShoot : public AirframeEventCommand {
public:
    static AirframeEventCommandShoot* create() { return vx::createAutoreleased<AirframeEventCommandShoot>(); }
    int getCommandType() const override { return kShoot; }

    const std::string& getBulletName() const { return m_bulletName; }
    void setBulletName(const std::string& name) { m_bulletName = name; }

    AirframeEventCommandShoot() = default;

protected:
    ~AirframeEventCommandShoot() override = default;

private:
    std::string m_bulletName;
};

// Carries free text that is stored as it comes, with no parsing.
class AirframeEventCommandCustom : public AirframeEventCommand {
public:
    static AirframeEventCommandCustom* create() { return vx::createAutoreleased<AirframeEventCommandCustom>(); }
    int getCommandType() const override { return kCustom; }

    const std::string& getCustom() const { return m_custom; }
    void setCustom(const std::string& custom) { m_custom = custom; }

    AirframeEventCommandCustom() = default;

protected:
    ~AirframeEventCommandCustom() override = default;

private:
    std::string m_custom;
};
