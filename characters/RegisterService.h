// RegisterService: the register manager as the characters see it — the shared queue for shoppers
// and a free register for front staff. The register manager (stations/) implements it; a
// character reaches it through Human::MyRegisterService().
#pragma once

namespace cs {

class CustomerQueue;
class Worker;

class RegisterService {
 public:
  virtual ~RegisterService() = default;

  /// The shop's register queue, or nullptr when the scene has none.
  virtual CustomerQueue* CustomerLine() const = 0;
  /// Places a staff member at the first active register that has no worker; true when placed.
  virtual bool SetAutoWorker(Worker* worker) = 0;
};

}  // namespace cs
