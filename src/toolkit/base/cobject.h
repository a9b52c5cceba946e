// CObject: the common base of the toolkit's and the system's object classes. It carries no run-time
// class information and no serialisation; it gives every derived class a virtual destructor.
#pragma once

class CObject {
public:
    virtual ~CObject() = default;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};
