// CHandleList: adding with handles, lookups by handle and deletions (included by handlelist.h).
#pragma once

// Only handlelist.h includes this file.

template <class T>
T* CHandleList<T>::Add(bool assignHandle) requires vek::handlelist::HandleElement<T>
{
    uint32_t handle = 0;
    uint32_t ownerBit = 0;
    const bool fromServer = assignHandle && m_session;
    if (fromServer) {
        handle = m_session->GetNewHandle();
        if (handle < 0x20)  // handles below 0x20 mean "none"; such a reply names no object
            throw FormatText("服务器分配的句柄0X%X无效！", handle);
        ownerBit = m_session->GetCurUserPerm();
    }
    T* element = AppendNode();
    if (m_modified)
        *m_modified = 1;
    if (fromServer) {
        element->handle = handle;
        if constexpr (vek::handlelist::HasSetPermission<T>)
            element->SetPermission(ownerBit);
        else if constexpr (vek::handlelist::HasPermissionField<T>)
            element->permission = ownerBit;
    } else if (assignHandle && m_counter) {
        element->handle = (*m_counter)++;
    }
    return element;
}

template <class T>
auto CHandleList<T>::FromHandle(uint32_t h)
{
    if constexpr (vek::handlelist::HandleElement<T>) {
        Node* n = m_index.Find(h, m_head);
        return n ? &n->data : static_cast<T*>(nullptr);
    } else if constexpr (vek::handlelist::PartPointer<T>) {
        Node* n = FindValue(h);
        return n ? n->data : static_cast<T>(nullptr);
    } else {
        static_assert(vek::handlelist::HandleValue<T>, "FromHandle needs elements or values that carry a handle");
        Node* n = FindValue(h);
        return n ? &n->data : static_cast<T*>(nullptr);
    }
}

template <class T>
int CHandleList<T>::DeleteCursor()
{
    if (!m_cursor)
        return 0;
    Node* gone = m_cursor;
    Node* moveTo;
    int32_t moveToIndex;
    if (gone == m_head) {
        moveTo = gone->next;  // the new head; the index stays 0
        moveToIndex = 0;
    } else {
        moveTo = gone->prev;  // also the new tail when the tail goes
        moveToIndex = m_cursorIndex > 0 ? m_cursorIndex - 1 : -1;
    }
    if constexpr (vek::handlelist::HandleElement<T>)
        m_index.Removed(gone);
    if (gone->prev)
        gone->prev->next = gone->next;
    else
        m_head = gone->next;
    if (gone->next)
        gone->next->prev = gone->prev;
    else
        m_tail = gone->prev;
    // Saved cursors on this element would dangle: they move as the cursor does.
    for (int32_t i = 0; i < m_top; ++i) {
        if (m_stack[i].isCursor && m_stack[i].value == gone)
            m_stack[i].value = moveTo;
    }
    m_cursor = moveTo;
    m_cursorIndex = moveTo ? moveToIndex : 0;
    if (m_count > 0)
        --m_count;
    DeleteNode(gone);
    return 1;
}

// The cursor ends where a walk from the head would leave it: on the element found (which
// stays there when permission is refused), or on the tail when no element has the handle.
// Element lists mark the owner modified as soon as the element is found, and in client
// mode keep an element whose owner mask lacks the current user's bit. Value lists have
// neither the flag nor the permission test.
template <class T>
int CHandleList<T>::DeleteByHandle(uint32_t h)
{
    Node* found;
    if constexpr (vek::handlelist::HandleElement<T>)
        found = m_index.Find(h, m_head);
    else
        found = FindValue(h);
    if (!found) {
        if (m_tail) {
            m_cursor = m_tail;
            m_cursorIndex = m_count - 1;
        }
        return 0;
    }
    m_cursor = found;
    m_cursorIndex = found == m_head ? 0 : -1;
    if constexpr (vek::handlelist::HandleElement<T>) {
        if (m_modified)
            *m_modified = 1;
        if constexpr (vek::handlelist::HasPermissionField<T>) {
            if (m_session && !m_session->HasPermission(uint32_t(found->data.permission)))
                return 0;
        }
    }
    return DeleteCursor();
}
