#pragma once
// A node that writes what happens to it into a log the test keeps: "enter NAME" and "exit NAME"
// from its stage hooks, "update NAME" from its per-frame hook, "freed NAME" when it goes. The log
// must outlive the node (the engine's reset after the test body may free it).

#include "engine/Node.h"

#include <string>
#include <vector>

namespace tk {

class LoggedNode : public eng::Node {
public:
    // Autoreleased, like every node the engine makes.
    static LoggedNode* make(const std::string& name, std::vector<std::string>* log) {
        auto* n = new LoggedNode();
        n->init();
        n->set_name(name);
        n->log_ = log;
        n->autorelease();
        return n;
    }
    ~LoggedNode() override { log_->push_back("freed " + name()); }
    void update(float) override { log_->push_back("update " + name()); }
    void onEnter() override {
        Node::onEnter();
        log_->push_back("enter " + name());
    }
    void onExit() override {
        Node::onExit();
        log_->push_back("exit " + name());
    }

private:
    LoggedNode() = default;
    std::vector<std::string>* log_ = nullptr;
};

}  // namespace tk
