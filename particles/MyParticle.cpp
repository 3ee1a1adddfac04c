/*
 * Wraps one ZnGenericParticle and passes the particle interface through to it, so a derived class
 * starts with working behaviour. Each object has its own holder and takes one reference in the
 * constructor, which the destructor gives back. Copying duplicates the held particle, so two
 * wrappers do not change each other's data.
 */
#include "particles/MyParticle.h"

#include "particles/ZnGenericParticle.h"

MyParticle::MyParticle() : m_held(new AUTO_PTR<ZnGenericParticle>(new ZnGenericParticle))
{
    m_held->AddRef();
}

MyParticle::MyParticle(const MyParticle& other)
    : ZnParticle(other), m_held(new AUTO_PTR<ZnGenericParticle>(other.m_held->Get()->Copy()))
{
    m_held->AddRef();
}

MyParticle& MyParticle::operator=(const MyParticle& other)
{
    // Copies the values into the particle already held, so the holder and its count stay as they
    // are.
    if (this != &other)
        *m_held->Get() = *other.m_held->Get();
    return *this;
}

MyParticle::~MyParticle() { m_held->Release(); }

bool MyParticle::GetBool(unsigned int id, bool& value) const { return m_held->Get()->GetBool(id, value); }
bool MyParticle::GetInt(unsigned int id, int& value) const { return m_held->Get()->GetInt(id, value); }
bool MyParticle::GetDouble(unsigned int id, double& value) const { return m_held->Get()->GetDouble(id, value); }
bool MyParticle::SetBool(unsigned int id, bool value) { return m_held->Get()->SetBool(id, value); }
bool MyParticle::SetInt(unsigned int id, int value) { return m_held->Get()->SetInt(id, value); }
bool MyParticle::SetDouble(unsigned int id, double value) { return m_held->Get()->SetDouble(id, value); }
void MyParticle::SetColor(unsigned long color) { m_held->Get()->SetColor(color); }
void MyParticle::SetShape(ZnTiledOverlay* shape) { m_held->Get()->SetShape(shape); }
// The held particle updates itself, so virtual calls it makes on itself end in ZnGenericParticle
// and not in overrides of the game's class.
void MyParticle::Update(ZnEffect* effect) { m_held->Get()->Update(effect); }
void MyParticle::DrawTo(void* target) { m_held->Get()->DrawTo(target); }
void MyParticle::Animate(int frame) { m_held->Get()->Animate(frame); }
void MyParticle::XPos(int x) { m_held->Get()->XPos(x); }
void MyParticle::YPos(int y) { m_held->Get()->YPos(y); }
void MyParticle::Emit(int count) { m_held->Get()->Emit(count); }
void MyParticle::OnDeath() { m_held->Get()->OnDeath(); }

ZnParticle* MyParticle::EmitBase() { return m_held->Get()->Spawn(); }
ZnParticle* MyParticle::Clone() { return m_held->Get()->Copy(); }
